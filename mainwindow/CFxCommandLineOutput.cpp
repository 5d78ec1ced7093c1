#include "CFxCommandLineOutput.h"

#include "CFxHtmlText.h"

#include <QtAlgorithms>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QString CFxCommandLineOutput::Escape(const QString& plain)
{
    return CFxHtmlText::Escaped(plain);
}

namespace {

// The characters the cutting looks for: a line feed or carriage return, and the four that are
// escaped. One comparison tells a letter from them.
constexpr quint64 kLineEndMask = (quint64(1) << '\n') | (quint64(1) << '\r');
constexpr quint64 kSpecialMask = kLineEndMask | CFxHtmlText::kEscapedMask;

bool isSpecial(char16_t u)
{
    return u < 64 && ((kSpecialMask >> u) & 1);
}

bool isLineEnd(char16_t u)
{
    return u == u'\n' || u == u'\r';
}

// The place of the first character from `from` on that ends a line or is escaped, or `size`.
// Eight characters are compared a step: a script's every prompt and answer is looked at here.
inline qsizetype nextSpecial(const QChar* data, qsizetype from, qsizetype size)
{
#if defined(__SSE2__)
    if (size >= 8) {
        const auto hits = [data](qsizetype at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\n')),
                                              _mm_cmpeq_epi16(v, _mm_set1_epi16('\r')));
            const __m128i tags = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')),
                                              _mm_cmpeq_epi16(v, _mm_set1_epi16('>')));
            const __m128i marks = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')),
                                               _mm_cmpeq_epi16(v, _mm_set1_epi16('"')));
            // Two bits a character.
            return quint32(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(ends, tags), marks)));
        };
        qsizetype i = from;
        for (; i + 8 <= size; i += 8)
            if (const quint32 mask = hits(i))
                return i + qCountTrailingZeroBits(mask) / 2;
        if (i >= size)
            return size;
        // The last characters, in a step that ends with the text: those before i were looked
        // at already (or come before from) and are left out.
        const qsizetype last = size - 8;
        const quint32 mask = hits(last) & (~quint32(0) << (2 * (i - last)));
        return mask ? last + qCountTrailingZeroBits(mask) / 2 : size;
    }
#endif
    for (qsizetype i = from; i < size; ++i)
        if (isSpecial(data[i].unicode()))
            return i;
    return size;
}

// The entity a character to escape is written as.
QLatin1StringView entityOf(char16_t u)
{
    switch (u) {
    case u'<': return QLatin1StringView("&lt;");
    case u'>': return QLatin1StringView("&gt;");
    case u'&': return QLatin1StringView("&amp;");
    default: return QLatin1StringView("&quot;");
    }
}

// Room left after a new prompt for the answer echoed into it: the answer goes in in place.
constexpr qsizetype kAnswerRoom = 24;

// Appends a run of plain text without line ends, escaped when escaping: the string is grown
// once, to its final length, and the run written into it in pieces between the characters
// to escape.
void appendRun(QString& to, QStringView run, bool escaping)
{
    const QChar* const data = run.data();
    const qsizetype size = run.size();
    qsizetype extra = 0;
    if (escaping)
        for (qsizetype i = nextSpecial(data, 0, size); i < size; i = nextSpecial(data, i + 1, size))
            extra += entityOf(data[i].unicode()).size() - 1;
    const qsizetype at = to.size();
    const qsizetype length = at + size + extra;
    if (to.capacity() < length)
        to.reserve(length + kAnswerRoom);
    to.resize(length);
    char16_t* out = reinterpret_cast<char16_t*>(to.data()) + at;
    const char16_t* in = reinterpret_cast<const char16_t*>(data);
    if (extra == 0) {
        std::memcpy(out, in, size_t(size) * sizeof(char16_t));
        return;
    }
    for (qsizetype done = 0; done < size;) {
        const qsizetype next = nextSpecial(data, done, size);
        std::memcpy(out, in + done, size_t(next - done) * sizeof(char16_t));
        out += next - done;
        if (next == size)
            break;
        for (const char c : entityOf(in[next]))
            *out++ = char16_t(uchar(c));
        done = next + 1;
    }
}

// Appends plain text, escaped when escaping: in place, a whole string shared when nothing
// precedes it and nothing is escaped.
void append(QString& to, const QString& plain, bool escaping)
{
    if (escaping)
        appendRun(to, plain, true);
    else
        to += plain;   // shares the text when to is null
}

} // namespace

QStringList CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text)
{
    QStringList lines;
    Pass(state, text, lines);
    return lines;
}

void CFxCommandLineOutput::Pass(CFxCommandLineState& state, const QString& text, QStringList& lines)
{
    const QChar* const data = text.constData();
    const qsizetype size = text.size();
    // Text that ends no line and starts none afresh (an answer, a command's name) only grows
    // the command line: nothing to cut. One look at each character tells that and whether
    // the text needs escaping.
    if (!state.carriageReturnPending) {
        bool escaping = false;
        bool lineEnd = false;
        for (qsizetype i = nextSpecial(data, 0, size); i < size; i = nextSpecial(data, i + 1, size)) {
            if (isLineEnd(data[i].unicode())) {
                lineEnd = true;
                break;
            }
            escaping = true;
        }
        if (!lineEnd) {
            append(state.input.isEmpty() ? state.prompt : state.suffix, text, escaping);
            return;
        }
    }
    QString pending;   // escaped
    qsizetype runStart = 0;
    qsizetype runLength = 0;   // characters of text after pending, not escaped yet
    bool runEscaping = false;   // the run holds characters to escape
    // Runs of ordinary characters are escaped whole, read in place.
    const auto settle = [&] {
        if (runLength > 0) {
            appendRun(pending, QStringView(text).mid(runStart, runLength), runEscaping);
        }
        runLength = 0;
        runEscaping = false;
    };
    bool afterLineFeed = false;
    for (qsizetype i = 0; i < size;) {
        const char16_t c = data[i].unicode();
        if (c == u'\n') {
            ++i;
            settle();
            if (afterLineFeed)
                continue;
            afterLineFeed = true;
            QString line;
            // The line is the prompt alone nearly always (the answer was printed into it).
            const bool promptAlone = state.input.isEmpty() && state.suffix.isEmpty() && pending.isEmpty();
            if (promptAlone) {
                line = std::exchange(state.prompt, QString());
            } else {
                line.reserve(state.prompt.size() + state.input.size() + state.suffix.size() + pending.size());
                line += state.prompt;
                CFxHtmlText::AppendEscaped(line, state.input);
                line += state.suffix;
                line += pending;
            }
            qsizetype kept = line.size();
            while (kept > 0 && line.at(kept - 1) == QLatin1Char(' '))
                --kept;
            if (kept > 0) {
                line.truncate(kept);
                lines << line;
                pending.clear();
                state.prompt.clear();
                state.input.clear();
                state.suffix.clear();
            } else if (promptAlone) {
                // Only blanks: they stay where they were.
                state.prompt = std::move(line);
            }
            state.carriageReturnPending = false;
            continue;
        }
        afterLineFeed = false;
        if (c == u'\r') {
            ++i;
            settle();
            state.carriageReturnPending = true;
            continue;
        }
        if (state.carriageReturnPending) {
            pending.clear();
            state.prompt.clear();
            state.input.clear();
            state.suffix.clear();
            state.carriageReturnPending = false;
        }
        // The run of ordinary characters from here, to the next line feed or carriage return.
        qsizetype end = nextSpecial(data, i, size);
        for (; end < size && !isLineEnd(data[end].unicode()); end = nextSpecial(data, end + 1, size))
            runEscaping = true;
        if (runLength == 0)
            runStart = i;
        runLength += end - i;
        i = end;
    }
    settle();
    if (state.input.isEmpty())
        state.prompt += pending;
    else
        state.suffix += pending;
}

QStringList CFxCommandLineOutput::Write(CFxCommandLineState& state, const QString& text,
                                        bool idle, const QString& cmdlnText)
{
    QStringList lines;
    WriteAsking(state, text, idle, [&] { return DefaultPrompt(cmdlnText); }, lines);
    return lines;
}
