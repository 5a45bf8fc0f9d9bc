#include "engine/secretarguments.h"

#include <QList>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QStringList secretOptions = { u"--password"_s, u"--video-password"_s, u"--ap-password"_s,
    u"--client-certificate-password"_s, u"--twofactor"_s };
const QString shortPassword = u"-p"_s;

// One word of the text: where it is written, and what it says once its quotes are taken away.
struct Word
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString value;
};

// The words as a shell would see them, without expanding anything: an option's name is matched
// on the text itself, and a secret is replaced where it is written.
QList<Word> wordsOf(const QString &text)
{
    QList<Word> words;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n'))
            ++i;
        if (i == size)
            break;
        Word word;
        word.start = i;
        while (i < size && text.at(i) != u' ' && text.at(i) != u'\t' && text.at(i) != u'\n') {
            const QChar c = text.at(i++);
            if (c == u'\\') {
                if (i < size)
                    word.value += text.at(i++);
            } else if (c == u'\'') {
                while (i < size && text.at(i) != u'\'')
                    word.value += text.at(i++);
                ++i;
            } else if (c == u'"') {
                while (i < size && text.at(i) != u'"') {
                    if (text.at(i) == u'\\' && i + 1 < size)
                        ++i;
                    word.value += text.at(i++);
                }
                ++i;
            } else {
                word.value += c;
            }
        }
        word.end = std::min(i, size);
        words.append(word);
    }
    return words;
}

// What a word that carries its own secret is shown as; empty when it carries none.
QString maskedJoined(const QString &value)
{
    for (const QString &option : secretOptions) {
        if (value.startsWith(option) && value.size() > option.size() && value.at(option.size()) == u'=')
            return option + u'=' + SecretMask;
    }
    if (value.startsWith(shortPassword) && value.size() > shortPassword.size())
        return shortPassword + SecretMask;
    return {};
}
} // namespace

QString maskSecrets(const QString &shellText)
{
    const QList<Word> words = wordsOf(shellText);
    // Replaced from the end, so that the places of the words before stay right.
    QList<std::pair<const Word *, QString>> replacements;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word &word = words.at(i);
        if (word.value == u"--")
            break;
        if (secretOptions.contains(word.value) || word.value == shortPassword) {
            if (i + 1 < words.size())
                replacements.append({ &words.at(++i), SecretMask.toString() });
        } else if (const QString joined = maskedJoined(word.value); !joined.isEmpty()) {
            replacements.append({ &word, joined });
        } else if (word.value == u"--proxy" && i + 1 < words.size()) {
            // A proxy's password, in "scheme://user:password@host".
            QUrl proxy(words.at(++i).value);
            if (!proxy.password().isEmpty()) {
                proxy.setPassword(SecretMask.toString());
                replacements.append({ &words.at(i), proxy.toString() });
            }
        }
    }
    QString shown = shellText;
    for (auto it = replacements.crbegin(); it != replacements.crend(); ++it)
        shown.replace(it->first->start, it->first->end - it->first->start, it->second);
    return shown;
}
