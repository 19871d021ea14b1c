#include "console/main/time_of_day_format.h"

#include <algorithm>
#include <vector>

namespace {

struct Token {
    QString text;
    QChar field;         // the format letter of a field; null for literal text
    bool quoted = false; // a literal that holds quoted text (a unit such as 'min'), not a bare separator
};

bool IsFieldLetter(QChar c) {
    return QStringLiteral("hHmszaAt").contains(c);
}

// Reads a quoted text from position i (at the opening quote), '' inside it being a quote.
qsizetype QuotedEnd(const QString& format, qsizetype i) {
    ++i;
    while (i < format.size()) {
        if (format[i] == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

void AppendLiteral(std::vector<Token>& tokens, const QString& text, bool quoted) {
    if (tokens.empty() || !tokens.back().field.isNull()) {
        tokens.push_back(Token{});
    }
    tokens.back().text += text;
    tokens.back().quoted = tokens.back().quoted || quoted;
}

std::vector<Token> Tokenise(const QString& format) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype end = QuotedEnd(format, i);
            AppendLiteral(tokens, format.mid(i, end - i), true);
            i = end;
        } else if (IsFieldLetter(c)) {
            // The AM/PM designator is "a", "A", "ap", "AP" (or mixed) in one field; other fields repeat one letter.
            const bool designator = c == u'a' || c == u'A';
            qsizetype end = i + 1;
            if (designator) {
                end += end < format.size() && (format[end] == u'p' || format[end] == u'P') ? 1 : 0;
            } else {
                while (end < format.size() && format[end] == c) {
                    ++end;
                }
            }
            tokens.push_back(Token{format.mid(i, end - i), designator ? QChar(u'a') : c, false});
            i = end;
        } else {
            AppendLiteral(tokens, QString(c), false);
            ++i;
        }
    }
    return tokens;
}

bool Dropped(QChar field) {
    return field == u's' || field == u'z' || field == u't';
}

// A literal with letters or quoted text is a unit that names the field before it ("h", "min", "秒"); a
// literal of blanks and punctuation only is a separator that leads into the field after it.
bool IsUnit(const Token& token) {
    return token.quoted || std::any_of(token.text.begin(), token.text.end(), [](QChar c) { return c.isLetter(); });
}

bool IsSeparator(const Token& token) {
    return token.field.isNull() && !IsUnit(token);
}

void MarkDroppedFields(const std::vector<Token>& tokens, std::vector<bool>& removed) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].field.isNull() || !Dropped(tokens[i].field)) {
            continue;
        }
        removed[i] = true;
        // "mm:ss": the separator before goes with the seconds; "mm 'min' ss 's'": the unit before belongs to
        // the minutes, and the seconds' own unit follows them.
        if (i >= 2 && !removed[i - 1] && IsSeparator(tokens[i - 1])) {
            removed[i - 1] = true;
        } else if (i + 1 < tokens.size() && tokens[i + 1].field.isNull()) {
            removed[i + 1] = true;
        }
    }
}

} // namespace

QString TimeOfDayFormat(const QString& regionalShortFormat) {
    const std::vector<Token> tokens = Tokenise(regionalShortFormat);
    std::vector<bool> removed(tokens.size(), false);
    MarkDroppedFields(tokens, removed);
    std::vector<Token> kept;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!removed[i]) {
            kept.push_back(tokens[i]);
        }
    }
    // Separators left at either end once their field went, such as the brackets of "H:mm:ss (t)".
    while (!kept.empty() && IsSeparator(kept.back())) {
        kept.pop_back();
    }
    while (!kept.empty() && IsSeparator(kept.front())) {
        kept.erase(kept.begin());
    }
    QString format;
    for (const Token& token : kept) {
        format += token.text;
    }
    format = format.trimmed();
    // A region whose short form names no hour still gets a readable clock.
    const bool hasHour =
        std::any_of(kept.begin(), kept.end(), [](const Token& t) { return t.field.toLower() == u'h'; });
    return hasHour ? format : QStringLiteral("HH:mm");
}
