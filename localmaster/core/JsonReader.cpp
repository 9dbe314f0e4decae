/*
 * Parses JSON objects after a light scan for repeated keys, and turns JSON numbers into integers.
 * object() runs repeatsKey() first and calls Qt's parser only when the scan finds nothing. The
 * scan relies on readString() to step over strings, so that brackets and commas inside them are
 * not taken for structure, and to compare keys in their unescaped form.
 */
#include <localmaster/core/JsonReader.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace LocalMaster
{

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The string that starts at json[*at] (its opening quote), with its escapes
// resolved; *at ends on its closing quote, or on the end of json when it
// has none.
QString readString(const QByteArray& json, int* at)
{
    QString text;
    // Collects raw bytes up to the next escape and decodes them together, since a UTF-8 character
    // of several bytes would be broken if decoded byte by byte.
    QByteArray run;
    int i = *at + 1;
    for (; i < json.size() && json.at(i) != '"'; ++i) {
        const char c = json.at(i);
        if (c != '\\') {
            run.append(c);
            continue;
        }
        text += QString::fromUtf8(run);
        run.clear();
        // A backslash can be the last byte of the input; i then equals the size, which tells the
        // caller's loop to stop.
        if (++i >= json.size()) {
            break;
        }
        const char escaped = json.at(i);
        if (escaped == 'u') {
            ushort unit = 0;
            int digits = 0;
            for (; digits < 4 && i + 1 < json.size() && hexDigit(json.at(i + 1)) >= 0; ++digits) {
                // Adds one hex digit at a time: the digits 0061 give 0, 0, 6 and then 6 * 16 + 1 =
                // 97, the letter a. Fewer than four digits end the loop early, and the parser is
                // left to complain.
                unit = static_cast<ushort>(unit * 16 + hexDigit(json.at(++i)));
            }
            text += QChar(unit);
        } else {
            const char* from = "bfnrt";
            const char* to = "\b\f\n\r\t";
            // strchr() would match the terminator of the table for a zero byte, so that byte is
            // kept out. A character not in the table, such as a quote or a slash, stands for
            // itself.
            const char* found = escaped ? std::strchr(from, escaped) : nullptr;
            text += QLatin1Char(found ? to[found - from] : escaped);
        }
    }
    text += QString::fromUtf8(run);
    *at = i;
    return text;
}

} // namespace

bool JsonReader::repeatsKey(const QByteArray& json)
{
    // One entry per open object or array: the keys an object has named.
    struct Scope
    {
        bool object;
        std::set<QString> keys;
    };
    std::vector<Scope> scopes;
    // True while the next string would be a key. In {"a":"a"} the first string clears it, so the
    // second is taken as a value and not as a repeat.
    bool keyNext = false;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        switch (c) {
        case '"': {
            // Leaves i on the closing quote, which the loop's own increment then passes.
            const QString text = readString(json, &i);
            // keyNext is true only while an object is the innermost scope, so back() has an
            // element here. insert() reports false for a key already in the set.
            if (keyNext && !scopes.back().keys.insert(text).second) {
                return true;
            }
            keyNext = false;
            break;
        }
        case '{':
            scopes.push_back(Scope{ true, {} });
            keyNext = true;
            break;
        case '[':
            scopes.push_back(Scope{ false, {} });
            keyNext = false;
            break;
        case '}':
        case ']':
            // A closing bracket without an opening one is ignored here; the parser reports it.
            if (!scopes.empty()) {
                scopes.pop_back();
            }
            keyNext = false;
            break;
        case ',':
            keyNext = !scopes.empty() && scopes.back().object;
            break;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        default:
            keyNext = false;
            break;
        }
    }
    return false;
}

std::optional<qint64> JsonReader::integer(const QJsonValue& value)
{
    const double limit = 9007199254740992.0; // 2^53
    const double number = value.toDouble(std::nan(""));
    // A value that is not a number arrives as NaN, which fails both comparisons, and the negation
    // turns that into a refusal. 2.5 is refused because trunc() makes it 2, while 3.0 passes as 3.
    if (!(number >= -limit && number <= limit) || std::trunc(number) != number) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

QJsonObject JsonReader::object(const QByteArray& json, QString* error)
{
    if (repeatsKey(json)) {
        if (error) {
            *error = QStringLiteral("an object names the same key twice");
        }
        return QJsonObject();
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The second test catches well-formed JSON whose top level is an array; the parser reports no
    // error for it, so the message is supplied below.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error) {
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        }
        return QJsonObject();
    }
    return document.object();
}

} // namespace LocalMaster
