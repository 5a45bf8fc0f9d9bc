#include "engine/secretarguments.h"

#include "enginefixture.h"

using namespace Qt::StringLiterals;

// Downloads run by the engine as real child processes of the stand-in yt-dlp: the command they
// get, what their output does to the row and the log, and what the user does to single tasks.
class TestDownloadExecution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_engine.reset(); }
    void commandWords_data();
    void commandWords();
    void optionWords_data();
    void optionWords();
    void missingFormatNamesOffered();
    void outputTypesAndBytes();
    void failedTaskRetriesInItsRow();
    void missingYtDlp();
    void atMostNAtOnceInOrder();
    void refusedBeforeRunningLosesNothing();
    void silentDownloadSaysSo();
    void secretsRunButAreNotShown();
    void stopAndRemoveRunning();
    void sameLinkRunsInTurn();
    void oneProgressEntryPerTask();

private:
    std::unique_ptr<SandboxEngine> m_engine; // a new one for every test
};

namespace {
// The stand-in as yt-dlp, with node and ffmpeg found (null if discovery did not finish).
std::unique_ptr<SandboxEngine> makeEngine(bool ready = true)
{
    const auto tools = [](SandboxEngine &engine, ToolLocations &locations) {
        locations.runtimes[1].candidates << engine.fixture.writeScript(u"tools/node"_s, "echo v22.11.0");
        locations.ffmpeg << engine.fixture.writeScript(u"tools/ffmpeg"_s, "echo 'ffmpeg version 6'");
    };
    const auto found = [](const DownloadManager &manager) {
        return !manager.ytDlpVersion().isEmpty() && !manager.detectedJSRuntime().isEmpty()
            && !manager.detectedFfmpeg().isEmpty();
    };
    auto engine = SandboxEngine::start(tools, ready ? SandboxEngine::Ready(found) : SandboxEngine::Ready());
    if (engine)
        QFile::remove(engine->fixture.path(u"pids.txt"_s)); // forget the probes
    return engine;
}

// A stand-in download that runs until stopped, with a child in its group; it ignores SIGTERM,
// so only the SIGKILL after the grace period ends it.
constexpr auto endless = R"([{"spawn_child_sleep": 60}, {"ignore_sigterm": true},
    {"out": "[download]  10.0% of 1.00MiB at 1.00KiB/s ETA 10:00\n"}, {"sleep": 60}])";
} // namespace

void TestDownloadExecution::init()
{
    m_engine = makeEngine();
    QVERIFY(m_engine);
}

void TestDownloadExecution::commandWords_data()
{
    QTest::addColumn<DownloadPreset>("preset");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<bool>("chrome"); // cookies asked for, Chrome's cookie store there, one video only
    QTest::addColumn<QStringList>("presetAndCustomWords");

    // How links, folders and custom text survive the shell: tst_shellwords' round trip.
    QTest::newRow("default") << DownloadPreset::Default << QString() << false << QStringList();
    QTest::newRow("custom words split, after the preset's")
        << DownloadPreset::AudioOnly << u"--limit-rate 1M -f 'best[height<=480]'"_s << false
        << QStringList { u"-x"_s, u"--audio-format"_s, u"mp3"_s, u"--limit-rate"_s, u"1M"_s, u"-f"_s,
               u"best[height<=480]"_s };
    // After the tool words, before the playlist switch.
    QTest::newRow("cookies from Chrome, one video") << DownloadPreset::Default << QString() << true << QStringList();
}

void TestDownloadExecution::commandWords()
{
    QFETCH(DownloadPreset, preset);
    QFETCH(QString, custom);
    QFETCH(bool, chrome);
    QFETCH(QStringList, presetAndCustomWords);

    if (chrome)
        m_engine->fixture.writeFile(u"home/.config/google-chrome/Default/Cookies"_s, "SQLite format 3");
    m_engine->fake.setScenario(R"([{"out": "[download] 100% of 1.00MiB in 00:01\n"}])");
    const QString url = u"https://v.example/watch?v=1&t=2"_s;
    m_engine->download(url, preset, custom, QString(), !chrome, chrome);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QCOMPARE(m_engine->only().status, DownloadStatus::Completed);

    QStringList expected { u"--js-runtimes"_s, u"node:"_s + m_engine->fixture.path(u"tools/node"_s),
        u"--ffmpeg-location"_s, m_engine->fixture.path(u"tools/ffmpeg"_s) };
    if (chrome)
        expected << u"--cookies-from-browser"_s << u"chrome"_s << u"--no-playlist"_s;
    expected << u"-o"_s << m_engine->fixture.path(u"out/%(title)s.%(ext)s"_s);
    expected += presetAndCustomWords;
    // After "--" the link is only ever a link.
    expected << u"--progress"_s << u"--"_s << url;
    QCOMPARE(m_engine->fake.runs(), QList<QStringList> { expected });
    QCOMPARE(m_engine->log().contains(u"使用 Chrome 浏览器 Cookie"_s), chrome);
    QCOMPARE(m_engine->log().filter(u"版本过旧"_s), QStringList()); // the stand-in's 2025.11.12 takes runtimes
}

void TestDownloadExecution::optionWords_data()
{
    QTest::addColumn<QVariantMap>("options"); // as the settings store keeps them
    QTest::addColumn<QString>("custom"); // under the custom preset
    QTest::addColumn<QString>("name"); // the -o template below the folder
    QTest::addColumn<QStringList>("words"); // between the -o template and "--progress"

    const QString usual = u"%(title)s.%(ext)s"_s;
    const QString hostileTemplate = u"$(touch pwned)%(uploader)s/%(title)s"_s;
    // Each option alone, with hostile values where it takes text; then all of them together.
    const QList<std::tuple<const char *, QVariantMap, QStringList>> alone {
        { "everywhere", { { u"compatibility"_s, u"everywhere"_s } },
            { u"-S"_s, u"vcodec:h264,res,acodec:aac"_s, u"--merge-output-format"_s, u"mp4"_s } },
        { "subtitles embedded, languages with ;",
            { { u"subtitles"_s, u"embed"_s }, { u"subtitleLanguages"_s, u"en;touch pwned、zh.*"_s } },
            { u"--sub-langs"_s, u"en;touch,pwned,zh.*"_s, u"--sub-format"_s, u"srt/best"_s, u"--convert-subs"_s,
                u"srt"_s, u"--embed-subs"_s } },
        { "embedding", { { u"embedThumbnail"_s, true }, { u"embedMetadata"_s, true }, { u"embedChapters"_s, true } },
            { u"--embed-thumbnail"_s, u"--embed-metadata"_s, u"--embed-chapters"_s } },
        { "SponsorBlock, categories as offered",
            { { u"sponsorBlock"_s, u"remove"_s }, { u"sponsorCategories"_s, u"intro,bogus,sponsor"_s } },
            { u"--sponsorblock-remove"_s, u"sponsor,intro"_s } },
        { "rate limit", { { u"rateLimit"_s, u"2M"_s } }, { u"--limit-rate"_s, u"2M"_s } },
        { "proxy with '", { { u"proxy"_s, u"http://u:it's@127.0.0.1:8080"_s } },
            { u"--proxy"_s, u"http://u:it's@127.0.0.1:8080"_s } },
        { "archive", { { u"useArchive"_s, u"true"_s } }, { u"--download-archive"_s, u"ARCHIVE"_s } },
    };
    QVariantMap all { { u"fileTemplate"_s, hostileTemplate } };
    QStringList allWords;
    for (const auto &[tag, options, words] : alone) {
        QTest::newRow(tag) << options << QString() << usual << words;
        all.insert(options);
        allWords += words;
    }
    QTest::newRow("template with $(, no extension") << QVariantMap { { u"fileTemplate"_s, hostileTemplate } }
                                                    << QString() << hostileTemplate + u".%(ext)s"_s << QStringList();
    QTest::newRow("subtitles downloaded, automatic ones too, as offered")
        << QVariantMap { { u"subtitles"_s, u"download"_s }, { u"autoSubtitles"_s, true },
               { u"subtitleFormat"_s, QString() }, { u"subtitleLanguages"_s, u" all "_s } }
        << QString() << usual << QStringList { u"--write-subs"_s, u"--write-auto-subs"_s, u"--sub-langs"_s, u"all"_s };
    // Custom arguments last, so that they can override any option.
    QTest::newRow("all, then custom arguments")
        << all << u"-S res --proxy ''"_s << hostileTemplate + u".%(ext)s"_s
        << allWords + QStringList { u"-S"_s, u"res"_s, u"--proxy"_s, QString() };
}

// Each option arrives as exactly its words, after the preset's and before the custom arguments;
// none of what the user typed runs.
void TestDownloadExecution::optionWords()
{
    QFETCH(QVariantMap, options);
    QFETCH(QString, custom);
    QFETCH(QString, name);
    QFETCH(QStringList, words);
    words.replaceInStrings(u"ARCHIVE"_s, DownloadManager::archiveFile());

    m_engine->fake.setScenario(R"([{"out": "[download] 100% of 1.00MiB in 00:01\n"}])");
    const QString url = u"https://v.example/watch?v=1"_s;
    const DownloadChoices choices = DownloadChoices::fromMap(options);
    m_engine->manager->startDownloads({ url },
        { custom.isEmpty() ? DownloadPreset::Default : DownloadPreset::Custom, custom, m_engine->fixture.path(u"out"_s),
            true, false, choices });
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QCOMPARE(m_engine->only().status, DownloadStatus::Completed);

    const QStringList argv = m_engine->fake.runs().constFirst();
    const qsizetype output = argv.indexOf(u"-o"_s);
    QCOMPARE(argv.at(output + 1), m_engine->fixture.path(u"out/"_s) + name);
    QCOMPARE(argv.mid(output + 2, argv.indexOf(u"--progress"_s) - output - 2), words);
    QCOMPARE(argv.mid(argv.indexOf(u"--progress"_s)), (QStringList { u"--progress"_s, u"--"_s, url }));
    QVERIFY(!QFileInfo::exists(m_engine->fixture.path(u"out/pwned"_s)));
    // The download tells its own information, last before "--progress": no second yt-dlp asks
    // for the page again.
    const QStringList told = m_engine->fake.runs(true).constFirst();
    QCOMPARE(m_engine->fake.runs(true).size(), 1);
    QCOMPARE(told.mid(told.indexOf(u"--print-to-file"_s), 2), (QStringList { u"--print-to-file"_s, u"%()j"_s }));
    QCOMPARE(told.indexOf(u"--print-to-file"_s) + 3, told.indexOf(u"--progress"_s));
    QCOMPARE(m_engine->only().outcome, choices.outcomeText());
    // A proxy's password runs but is not shown.
    QCOMPARE(m_engine->log().filter(u"u:it"_s), QStringList());
    QCOMPARE(m_engine->fixture.systemLog().filter(u"u:it"_s).join(u"\n"_s), QString());
}

// A format the link does not offer: the explanation names what it does, whichever of the
// download and its information answers first.
void TestDownloadExecution::missingFormatNamesOffered()
{
    const QString info = QFINDTESTDATA("../data/videoinfo/2026.08.19/page.json");
    qputenv("FAKE_YTDLP_INFO", info.toUtf8());
    m_engine->fake.setScenario(R"([{"err": "ERROR: [generic] x: Requested format is not available\n"}])", 1);
    m_engine->download(u"https://p.example/v"_s, DownloadPreset::Custom, u"-f 999"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_engine->only().explanation.value_or(QString()).contains(u"这个链接提供的格式有："_s), 20000);
    qunsetenv("FAKE_YTDLP_INFO");
    QCOMPARE(m_engine->only().status, DownloadStatus::Failed);
}

// The stream decides a line's type, not its words, and so does the exit status the outcome;
// bytes that are not UTF-8 show as replacement characters.
void TestDownloadExecution::outputTypesAndBytes()
{
    m_engine->fake.setScenario(R"([{"err": "WARNING: slow\nERROR: broken\nplain note\n"},
        {"out": "ERROR looks bad but is stdout\n"}, {"out_hex": "5b646f776e6c6f61645d2035302e30252066ff0a"}])");
    m_engine->download(u"https://t.example/v"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QHash<QString, LogEntry::LogType> types;
    for (const LogEntry &entry : m_engine->state.logEntries())
        types.insert(entry.message, entry.type);
    QCOMPARE(types.value(u"WARNING: slow"_s), LogEntry::LogType::Warning);
    QCOMPARE(types.value(u"ERROR: broken"_s), LogEntry::LogType::Error);
    QCOMPARE(types.value(u"plain note"_s), LogEntry::LogType::Download);
    QCOMPARE(types.value(u"ERROR looks bad but is stdout"_s), LogEntry::LogType::Download);
    QVERIFY(types.contains(u"[download] 50.0% f\uFFFD"_s));
    QCOMPARE(m_engine->only().status, DownloadStatus::Completed);
    // The default preset has no words: its line is the bare prefix.
    QVERIFY(m_engine->log().contains(u"预设参数: "_s));
}

// The friendly text shows while the run goes on, the tool's own line once it has failed; "重试"
// runs the same words in the same row, which starts afresh.
void TestDownloadExecution::failedTaskRetriesInItsRow()
{
    m_engine->fake.setScenario(R"([{"err": "ERROR: [youtube] x: Login required\n"}, {"sleep": 1.5}])", 1);
    m_engine->download(u"https://f.example/v"_s, DownloadPreset::AudioOnly, u"--limit-rate 1M"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->only().errorMessage, std::optional(u"需要登录或 Cookie 已过期"_s), 10000);
    QCOMPARE(m_engine->only().status, DownloadStatus::Downloading);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    const DownloadTask failed = m_engine->only();
    QCOMPARE(failed.errorMessage, std::optional(u"ERROR: [youtube] x: Login required"_s));
    QVERIFY(failed.explanation);
    // Each line of the tool once in the log, the explanation after it.
    const QStringList log = m_engine->log();
    QCOMPARE(log.count(u"ERROR: [youtube] x: Login required"_s), 1);
    QVERIFY(log.indexOf(*failed.explanation) > log.indexOf(u"ERROR: [youtube] x: Login required"_s));

    m_engine->fake.setScenario(R"([{"out": "[download] 100% of 1.00MiB in 00:01\n"}])");
    m_engine->manager->retryDownload(idOf(failed));
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QCOMPARE(m_engine->manager->tasks().size(), 1);
    QCOMPARE(m_engine->only().id, failed.id);
    QCOMPARE(m_engine->only().status, DownloadStatus::Completed);
    QVERIFY(!m_engine->only().errorMessage && !m_engine->only().explanation);
    const QList<QStringList> runs = m_engine->fake.runs();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(1), runs.at(0));
}

void TestDownloadExecution::missingYtDlp()
{
    m_engine.reset();
    m_engine = SandboxEngine::start([](SandboxEngine &, ToolLocations &locations) { locations.ytDlp.clear(); }, {});
    m_engine->download(u"https://m.example/v"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->only().status, DownloadStatus::Failed, 20000);
    // The usual message, and beside it which tool is missing.
    QCOMPARE(m_engine->only().errorMessage, std::optional(u"下载失败 (错误码: 127)"_s));
    const QString explanation = m_engine->only().explanation.value_or(QString());
    QVERIFY2(explanation.startsWith(u"找不到 yt-dlp"_s), qPrintable(explanation));
}

// Asked for before discovery has found yt-dlp, downloads wait for it (so they carry the runtime
// words), then start in the order they were asked for, at most two at once. Their cookies, asked
// for without Chrome there, are left out, and the log says so once, not per download.
void TestDownloadExecution::atMostNAtOnceInOrder()
{
    m_engine.reset(); // one whose discovery has not finished
    m_engine = makeEngine(false);
    QVERIFY(m_engine);
    QVERIFY(!m_engine->manager->isYtDlpPathKnown());
    m_engine->manager->setMaxConcurrentDownloads(2);
    m_engine->fake.setScenario(R"([{"sleep": 0.3}])");
    int most = 0;
    connect(m_engine->manager.get(), &DownloadManager::runningCountChanged, this,
        [&] { most = std::max(most, m_engine->manager->runningCount()); });
    QStringList urls;
    for (int i = 0; i < 6; ++i)
        urls << u"https://q.example/%1"_s.arg(i);
    for (const QString &url : std::as_const(urls))
        m_engine->download(url, DownloadPreset::Default, QString(), QString(), true, true);
    QCOMPARE(m_engine->manager->tasks().constFirst().status, DownloadStatus::Pending);

    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 30000);
    QCOMPARE(most, 2);
    // The children themselves may write in any order.
    QStringList startedOrder;
    for (const QString &line : m_engine->fixture.systemLog().filter(u"[executeDownload] 任务ID"_s))
        startedOrder << line.section(u", URL: "_s, 1);
    QCOMPARE(startedOrder, urls);
    for (const DownloadTask &task : m_engine->manager->tasks())
        QCOMPARE(task.status, DownloadStatus::Completed);
    for (const QStringList &argv : m_engine->fake.runs())
        QVERIFY(argv.contains(u"--js-runtimes"_s) && !argv.contains(u"--cookies-from-browser"_s));
    QTRY_COMPARE(m_engine->log().filter(u"未找到 Chrome"_s).size(), 1);
}

// Folders are checked before anything runs ("~/" is the home folder, as in a shell; a relative
// folder would depend on where Quillbox was started); a task that cannot start fails with the
// reason, and the queue goes on.
void TestDownloadExecution::refusedBeforeRunningLosesNothing()
{
    m_engine->fake.setScenario("[]");
    m_engine->fixture.writeFile(u"a-file"_s, "x");
    const QString blocked = m_engine->fixture.path(u"a-file/sub"_s);
    m_engine->download(u"https://l.example/1"_s, DownloadPreset::Default, QString(), blocked);
    m_engine->download(u"https://l.example/2"_s, DownloadPreset::Default, QString(), u"~/Videos"_s);
    m_engine->download(u"https://l.example/3"_s, DownloadPreset::Default, QString(), u"Videos"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    const auto tasks = m_engine->manager->tasks();
    QCOMPARE(tasks.at(0).status, DownloadStatus::Failed);
    QCOMPARE(tasks.at(0).errorMessage, std::optional(u"无法创建输出目录: "_s + blocked));
    QTRY_COMPARE(m_engine->log().filter(u"无法创建输出目录"_s), QStringList { *tasks.at(0).explanation });
    QCOMPARE(tasks.at(1).status, DownloadStatus::Completed);
    const QStringList argv = m_engine->fake.runs().constFirst();
    QCOMPARE(argv.at(argv.indexOf(u"-o"_s) + 1), m_engine->fixture.home() + u"/Videos/%(title)s.%(ext)s"_s);
    QVERIFY(QFileInfo(m_engine->fixture.home() + u"/Videos"_s).isDir());
    QCOMPARE(tasks.at(2).status, DownloadStatus::Failed);
    QCOMPARE(tasks.at(2).errorMessage, std::optional(u"输出目录必须是完整路径: Videos"_s));
    QCOMPARE(m_engine->fake.runs().size(), 1);

    qputenv("QUILLBOX_SHELL", m_engine->fixture.path(u"no-shell"_s).toUtf8());
    m_engine->download(u"https://l.example/4"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    const DownloadTask task = m_engine->manager->tasks().constLast();
    QCOMPARE(task.status, DownloadStatus::Failed);
    QVERIFY(task.errorMessage.has_value());
    QVERIFY(task.explanation.value_or(QString()).contains(
        u"无法启动命令解释器 "_s + m_engine->fixture.path(u"no-shell"_s)));
    // The log has the explanation alone; the platform's words stay in the task's message.
    QTRY_VERIFY(m_engine->log().contains(*task.explanation));
    QVERIFY(!m_engine->log().contains(*task.errorMessage) && !m_engine->log().contains(u"❌ "_s + *task.errorMessage));
}

void TestDownloadExecution::silentDownloadSaysSo()
{
    // A download that goes quiet says so on its row and in the log, takes it back when output
    // resumes, and can still be stopped. The quiet period is shortened from 60 s to 1 s.
    m_engine->manager->setStallNoticeMs(1000);
    m_engine->fake.setScenario(R"([{"out": "[download]   5.0% of 1.00MiB\n"}, {"sleep": 2},
        {"out": "[download]  60.0% of 1.00MiB\n"}, {"sleep": 60}])");
    const QString url = u"https://quiet.example/v"_s;
    m_engine->download(url);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->only().notice, u"1 秒无响应"_s, 10000);
    QCOMPARE(m_engine->only().status, DownloadStatus::Downloading);
    QCOMPARE(m_engine->only().progress, 0.05);
    QTRY_VERIFY(m_engine->log().contains(u"⚠️ 1 秒无响应："_s + url));

    QTRY_COMPARE_WITH_TIMEOUT(m_engine->only().progress, 0.6, 10000);
    QCOMPARE(m_engine->only().notice, QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->only().notice, u"1 秒无响应"_s, 10000);

    m_engine->manager->cancelAllDownloads();
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), DownloadManager::CancelGraceMs + 10000);
    QCOMPARE(m_engine->only().status, DownloadStatus::Cancelled);
    QCOMPARE(m_engine->only().notice, QString());
    QCOMPARE(m_engine->log().filter(u"秒无响应"_s).size(), 2);
}

void TestDownloadExecution::secretsRunButAreNotShown()
{
    m_engine->fake.setScenario("[]", 1);
    m_engine->download(
        u"https://s.example/v"_s, DownloadPreset::Custom, u"-u me --password 'hunter 2' --video-password=vp-99"_s);
    // An open quote would swallow the link: refused before running, the row quoting the text masked.
    m_engine->download(u"https://s.example/;echo INJECTED;#"_s, DownloadPreset::Custom, u"-p 'ap-77"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    const auto tasks = m_engine->manager->tasks();
    QCOMPARE(tasks.at(0).status, DownloadStatus::Failed);
    QCOMPARE(tasks.at(1).status, DownloadStatus::Failed);
    const QString refused = tasks.at(1).errorMessage.value_or(QString());
    QVERIFY2(refused.startsWith(u"自定义参数中的单引号没有闭合"_s) && refused.endsWith(u"-p "_s + SecretMask),
        qPrintable(refused));
    QCOMPARE(m_engine->fake.runs().size(), 1);

    const QStringList argv = m_engine->fake.runs().constFirst();
    QCOMPARE(argv.mid(argv.indexOf(u"--password"_s), 2), (QStringList { u"--password"_s, u"hunter 2"_s }));
    QVERIFY(argv.contains(u"--video-password=vp-99"_s));
    const QString shown = u"--password "_s + SecretMask + u" --video-password="_s + SecretMask;
    QVERIFY(!m_engine->log().filter(u"执行命令: "_s).filter(shown).isEmpty());
    QVERIFY(!m_engine->fixture.systemLog().filter(shown).isEmpty());
    for (const QString &secret : { u"hunter"_s, u"vp-99"_s, u"ap-77"_s }) {
        QVERIFY2(m_engine->log().filter(secret).isEmpty(), qPrintable(secret));
        QVERIFY2(m_engine->fixture.systemLog().filter(secret).isEmpty(), qPrintable(secret));
        for (const DownloadTask &task : tasks) {
            QVERIFY(!task.errorMessage.value_or(QString()).contains(secret));
            QVERIFY(!task.title.contains(secret));
        }
    }
}

// Stopping or removing a task ends its whole process group and nothing else; a task removed
// while it waits never starts.
void TestDownloadExecution::stopAndRemoveRunning()
{
    m_engine->manager->setMaxConcurrentDownloads(3);
    m_engine->fake.setScenario(endless);
    for (int i = 0; i < 4; ++i)
        m_engine->download(u"https://s.example/%1"_s.arg(i));
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->fake.pids().size(), 6, 20000); // three stand-ins, three children
    QTRY_VERIFY(m_engine->manager->tasks().at(1).progress > 0);
    const QList<qint64> pids = m_engine->fake.pids();
    const auto living = [&pids] { return std::count_if(pids.cbegin(), pids.cend(), isRunning); };
    const auto tasks = m_engine->manager->tasks();

    m_engine->manager->removeDownload(idOf(tasks.at(3)));
    m_engine->manager->stopDownload(idOf(tasks.at(1)));
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->runningCount(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(living(), 4, 5000);
    QTest::qWait(200);
    QCOMPARE(living(), 4);
    for (int i : { 0, 1, 2 })
        QCOMPARE(
            m_engine->manager->tasks().at(i).status, i == 1 ? DownloadStatus::Cancelled : DownloadStatus::Downloading);
    // One line each for the one removed and the one stopped.
    QTRY_COMPARE(m_engine->log().filter(u"⏹ 已停止"_s).size(), 2);
    QVERIFY(m_engine->log().contains(u"⏹ 已停止: "_s + m_engine->manager->tasks().at(1).title));

    m_engine->manager->removeDownload(idOf(tasks.at(0)));
    QCOMPARE(m_engine->manager->tasks().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->runningCount(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(living(), 2, 5000);
    QTest::qWait(300);
    QCOMPARE(m_engine->fake.runs().size(), 3);
    m_engine->manager->cancelAllDownloads();
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->runningCount(), 0, 10000);
}

void TestDownloadExecution::sameLinkRunsInTurn()
{
    m_engine->fake.setScenario(R"([{"sleep": 0.5}, {"write_output": true}])");
    QList<int> running;
    connect(m_engine->manager.get(), &DownloadManager::runningCountChanged, this,
        [&] { running << m_engine->manager->runningCount(); });
    const QString same = u"https://d.example/same"_s;
    m_engine->download(same);
    m_engine->download(same, DownloadPreset::Default, QString(), u"~/../out"_s); // the same folder
    m_engine->download(u"https://d.example/other"_s);
    // The second run of the link waits; the other link does not wait behind it.
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->runningCount(), 2, 20000);
    QCOMPARE(m_engine->manager->tasks().at(1).status, DownloadStatus::Pending);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    for (const DownloadTask &task : m_engine->manager->tasks())
        QCOMPARE(task.status, DownloadStatus::Completed);
    QCOMPARE(*std::max_element(running.cbegin(), running.cend()), 2);
    // In another folder the same link is another file, and runs at once; a relative "-o" lands
    // in that folder, where the download runs.
    const QString elsewhere = m_engine->fixture.path(u"elsewhere"_s);
    m_engine->download(same, DownloadPreset::Custom, u"-o 'rel/%(title)s.%(ext)s'"_s, elsewhere);
    m_engine->download(same);
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->runningCount(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QVERIFY(QFileInfo::exists(elsewhere + u"/rel/fake.mp4"_s));
}

void TestDownloadExecution::oneProgressEntryPerTask()
{
    m_engine->fake.setScenario(R"([{"out": "[download] Destination: fake.mp4\n"},
        {"progress": {"count": 100, "rate": 400}}, {"out": "[download] Destination: fake.m4a\n"},
        {"progress": {"count": 100, "rate": 400}}])");
    m_engine->download(u"https://p.example/1"_s);
    m_engine->download(u"https://p.example/2"_s);
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->settled(), 20000);
    QTest::qWait(50); // the last lines reach the log on the next turn
    const QStringList log = m_engine->log();
    // Each stream's redraws became one entry, which ends at 100%; the other lines are all there.
    const QStringList progress = log.filter(QRegularExpression(u"^\\[download\\]\\s+[0-9.]+%"_s));
    QCOMPARE(progress.size(), 4);
    for (const QString &line : progress)
        QVERIFY2(line.contains(u"100"_s), qPrintable(line));
    QCOMPARE(log.filter(u"[download] Destination"_s).size(), 4);
}

QTEST_GUILESS_MAIN(TestDownloadExecution)
#include "tst_downloadexecution.moc"
