#include "engine/errorexplanation.h"

#include "enginefixture.h"

#include <QJsonObject>

#include <csignal>

using namespace Qt::StringLiterals;

// What a failed download says, replayed by the stand-in through the whole engine: the tool's own
// message on the row, the explanation beside it when the output names a known cause, the log.
class TestErrorExplanation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_engine = SandboxEngine::start();
        QVERIFY(m_engine);
    }
    void init() { m_engine->state.clearLog(); }
    void failures_data();
    void failures();
    void withoutOutput_data();
    void withoutOutput();

private:
    std::unique_ptr<SandboxEngine> m_engine;
};

void TestErrorExplanation::failures_data()
{
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // the row's message; empty: the tool's own line, whatever it is
    QTest::addColumn<QString>("says"); // a part of the explanation only this case has; empty: none
    QTest::addColumn<bool>("toolFix"); // the row offers to fix the tools in the settings

    // No known cause: the tool's text alone.
    const auto plain = [](const char *name, const char *steps, int exitCode, const QString &message) {
        QTest::newRow(name) << QByteArray(steps) << exitCode << message << QString() << false;
    };
    plain("first three error lines of stderr", R"([{"err": "ERROR: 1\nERROR: 2\nnoise\nERROR: 3\nERROR: 4\n"}])", 1,
        u"ERROR: 1\nERROR: 2\nERROR: 3"_s);
    plain("warnings count on stderr", R"([{"err": "WARNING: w\nsome error here\n"}])", 2,
        u"WARNING: w\nsome error here"_s);
    plain("stdout only when stderr is silent", R"([{"out": "ERROR: x\nWARNING: not counted\nerror: y\n"}])", 2,
        u"ERROR: x\nerror: y"_s);
    plain("stderr without error words: default", R"([{"err": "just talk\n"}, {"out": "ERROR: ignored\n"}])", 3,
        u"下载失败 (错误码: 3)"_s);
    plain("silent failure: default", "[]", 4, u"下载失败 (错误码: 4)"_s);
    plain("last line without a newline", R"([{"err": "ERROR: cut off"}])", 1, u"ERROR: cut off"_s);

    // Recorded failures of the real yt-dlp (tests/data/failures).
    const auto recorded = [](const char *name, const char *file, const QString &says, bool toolFix = false) {
        QFile in(qEnvironmentVariable("QUILLBOX_TESTS_DIR") + u"/data/failures/"_s + QLatin1String(file) + u".json"_s);
        if (!in.open(QIODevice::ReadOnly))
            qFatal("missing recording %s", file);
        const QJsonObject record = QJsonDocument::fromJson(in.readAll()).object();
        const QJsonArray steps { QJsonObject { { u"out"_s, record.value(u"stdout"_s) } },
            QJsonObject { { u"err"_s, record.value(u"stderr"_s) } } };
        QTest::newRow(name) << QJsonDocument(steps).toJson(QJsonDocument::Compact) << record.value(u"exit"_s).toInt()
                            << QString() << says << toolFix;
    };
    // Recorded with Debian's yt-dlp against 127.0.0.1.
    recorded("404", "http-404", u"链接不存在或已删除"_s);
    recorded("410", "http-410", u"链接不存在或已删除"_s);
    recorded("403", "http-403", u"访问被拒绝或请求过多"_s);
    recorded("429", "http-429", u"调低“同时下载数”"_s);
    recorded("closed port", "connection-refused", u"拒绝了连接"_s);
    recorded("name not resolved", "dns-failure", u"无法解析网址中的域名"_s);
    recorded("no answer", "timeout", u"连接超时"_s);
    recorded("unknown option", "unknown-option", u"不认识“--no-such-option”"_s, true);
    recorded("silent video as audio", "silent-audio-only", u"没有音轨"_s);
    recorded("name too long", "name-too-long", u"--trim-filenames"_s);
    recorded("full disk", "disk-full", u"磁盘空间不足"_s);
    recorded("read-only folder", "read-only-folder", u"无法写入输出目录"_s);
    recorded("not a link", "not-a-link", u"不是有效的链接"_s);
    recorded("page without video", "unsupported-url", u"不支持的链接"_s);
    recorded("format not offered", "format-not-available", u"没有所需的格式"_s);
    recorded("ffmpeg missing", "ffmpeg-missing", u"找不到 FFmpeg"_s);
    recorded("cookie file not Netscape", "cookie-file-invalid", u"Cookie 文件无法使用"_s);
    recorded("browser without cookies", "browser-cookies-missing", u"读不到浏览器的 Cookie"_s);
    // Transcribed lines of cases that need a real site.
    recorded("bot check", "sign-in-bot", u"不是机器人"_s, true);
    recorded("age", "sign-in-age", u"年龄限制"_s);
    recorded("members only", "members-only", u"频道会员"_s);
    recorded("private", "private-video", u"私享视频"_s);
    recorded("login required", "login-required", u"只对登录的用户开放"_s);
    recorded("no JavaScript runtime", "no-js-runtime", u"请安装 Deno"_s, true);
    recorded("n challenge", "n-challenge", u"请安装 Deno"_s, true);
    recorded("JavaScript runtime too old", "js-runtime-unsupported", u"JavaScript 运行时不受支持"_s, true);
    recorded("challenge unsolved by an old yt-dlp", "nsig-failed", u"解不开 YouTube 的验证（nsig）"_s, true);
    recorded("storyboards only", "only-images", u"只拿到了预览图"_s, true);
    recorded("extractor behind the site", "extractor-outdated", u"读不懂这个页面"_s, true);
    recorded("geo-restricted", "geo-restricted", u"地区限制"_s);
}

void TestErrorExplanation::failures()
{
    QFETCH(QByteArray, steps);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, says);
    m_engine->fake.setScenario(steps, exitCode);
    m_engine->download(u"https://x.example/%1"_s.arg(m_engine->manager->tasks().size()));
    QTRY_COMPARE_WITH_TIMEOUT(m_engine->manager->tasks().constLast().status, DownloadStatus::Failed, 20000);
    const DownloadTask task = m_engine->manager->tasks().constLast();
    QVERIFY(!task.endTime);
    QTEST(task.needsToolFix, "toolFix");
    QTRY_VERIFY(m_engine->log().contains(u"❌ 下载失败 (错误码: %1)"_s.arg(exitCode)));
    if (says.isEmpty()) {
        QCOMPARE(task.errorMessage, std::optional(message));
        QCOMPARE(task.explanation, std::nullopt);
        return;
    }
    const QString explanation = task.explanation.value_or(QString());
    QVERIFY2(explanation.contains(says), qPrintable(explanation));
    // The tool's own message stays, apart from the explanation.
    const QString own = task.errorMessage.value_or(QString());
    QVERIFY(!own.isEmpty() && !own.contains(explanation));
    // The log says it once more, after the tool's lines; for a format the link does not offer,
    // what it does offer follows, once its information is in.
    const QList<LogEntry> log = m_engine->state.logEntries();
    const bool offered = log.constLast().message.startsWith(u"这个链接提供的格式有："_s);
    const LogEntry &said = log.at(log.size() - (offered ? 2 : 1));
    QCOMPARE(said.message, explanation.section(u'\n', 0, 0));
    QCOMPARE(said.type, LogEntry::LogType::Error);
}

// Causes no recording has: what the run's end says beside its lines.
void TestErrorExplanation::withoutOutput_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("toolFix");
    QTest::addColumn<QString>("proxy"); // "下载选项"

    QTest::newRow("killed by a signal") << QStringList() << int(SIGKILL) << true << u"被外部结束"_s << false
                                        << QString();
    QTest::newRow("shell reports SIGKILL")
        << QStringList() << 128 + SIGKILL << false << u"被外部结束"_s << false << QString();
    QTest::newRow("not executable") << QStringList { u"sh: 1: /x/yt-dlp: Permission denied"_s } << 126 << false
                                    << u"yt-dlp 无法运行（/x/yt-dlp）"_s << true << QString();
    // A warning is a cause only when no error line names one.
    QTest::newRow("error line first") << QStringList { u"WARNING: ffmpeg not found"_s, u"ERROR: HTTP Error 404"_s } << 1
                                      << false << u"链接不存在或已删除"_s << false << QString();
    // A library's "(unsupported)" in the debug lines is not the JavaScript runtime's.
    QTest::newRow("library unsupported") << QStringList { u"[debug] Optional libraries: urllib3-1.26 (unsupported)"_s,
        u"ERROR: Requested format is not available"_s }
                                         << 1 << false << u"没有所需的格式"_s << false << QString();
    QTest::newRow("bun too new") << QStringList { u"WARNING: bun version 1.4.0 is not supported!"_s,
        u"ERROR: unable to download video data: HTTP Error 403: Forbidden"_s }
                                 << 1 << false << u"JavaScript 运行时不受支持"_s << true << QString();
    // Through a proxy, a refused connection is the proxy's (shown without its password); a 404
    // still the link's.
    const QString proxy = u"http://me:secret@127.0.0.1:9"_s;
    QTest::newRow("refused through a proxy")
        << QStringList { u"ERROR: [generic] Unable to download webpage: <urlopen error [Errno 111] Connection refused>"_s }
        << 1 << false << u"“下载选项”中设置了代理 http://127.0.0.1:9。"_s << false << proxy;
    // A subtitle file that cannot be fetched stops the whole download, yet the link is fine.
    QTest::newRow("subtitles not fetched")
        << QStringList { u"ERROR: Unable to download video subtitles for 'en': HTTP Error 404: Not Found"_s } << 1
        << false << u"字幕下载失败：yt-dlp 没能取得“en”字幕"_s << false << QString();
    QTest::newRow("404 through a proxy") << QStringList { u"ERROR: HTTP Error 404: Not Found"_s } << 1 << false
                                         << u"链接不存在或已删除"_s << false << proxy;
}

void TestErrorExplanation::withoutOutput()
{
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    QFETCH(bool, crashed);
    QFETCH(QString, says);
    QFETCH(QString, proxy);
    const std::optional<Explanation> explanation
        = describeFailure(FailedRun { lines, exitCode, crashed, u"/x/yt-dlp"_s, proxy });
    QVERIFY(explanation);
    QVERIFY2(explanation->text.contains(says), qPrintable(explanation->text));
    QTEST(explanation->toolchainFix, "toolFix");
}

QTEST_GUILESS_MAIN(TestErrorExplanation)
#include "tst_errorexplanation.moc"
