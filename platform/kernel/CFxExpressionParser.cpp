#include "CFxExpressionParser.h"

#include <algorithm>
#include <vector>

namespace {
CFxExpressionParser* g_staticParser = nullptr;
quint64 g_tokensTaken = 0;
quint64 g_parsersMade = 0;
// Previous registrations kept by the scopes that are open, innermost last.
std::vector<CFxExpressionParser**> g_savedByScopes;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isMacroSymbol(QChar c) { return c == QLatin1Char(';') || c == QLatin1Char('\\') || c == QLatin1Char('^'); }
} // namespace

CFxExpressionParser::CFxExpressionParser(CFxDocument* document, OdResBufPtr input)
    : m_document(document), m_current(std::move(input)), m_id(++g_parsersMade)
{
}

CFxExpressionParser::~CFxExpressionParser()
{
  if (g_staticParser == this)
    g_staticParser = nullptr;
  for (CFxExpressionParser** saved : g_savedByScopes)
    if (*saved == this)
      *saved = nullptr;
  // The chained parsers are deleted one after the other, not recursively.
  CFxExpressionParser* next = m_next;
  m_next = nullptr;
  while (next) {
    CFxExpressionParser* after = next->m_next;
    next->m_next = nullptr;
    delete next;
    next = after;
  }
}

namespace {
// Reading a LISP expression's text: how deep in lists it is, and whether in a string or a
// comment. Text can be read in pieces (lines that follow one another).
struct LispScan
{
  int depth = 0;
  enum { Code, String, LineComment, BlockComment } where = Code;
  bool escaped = false;   // a backslash in a string ended the last piece

  // Reads text from `from` on: the index just past the parenthesis that closes the expression,
  // or -1 when the text ends before it.
  qsizetype Run(QStringView text, qsizetype from)
  {
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
      const QChar c = text[i];
      switch (where) {
      case String:
        if (escaped)
          escaped = false;
        else if (c == QLatin1Char('\\'))
          escaped = true;
        else if (c == QLatin1Char('"'))
          where = Code;
        continue;
      case LineComment:
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
          where = Code;
        continue;
      case BlockComment:
        if (c == QLatin1Char('|') && i + 1 < n && text[i + 1] == QLatin1Char(';')) {
          ++i;
          where = Code;
        }
        continue;
      case Code:
        break;
      }
      if (c == QLatin1Char('"')) {
        where = String;
      } else if (c == QLatin1Char(';')) {
        if (i + 1 < n && text[i + 1] == QLatin1Char('|')) {
          ++i;
          where = BlockComment;
        } else {
          where = LineComment;
        }
      } else if (c == QLatin1Char('(')) {
        ++depth;
      } else if (c == QLatin1Char(')') && --depth == 0) {
        return i + 1;
      }
    }
    return -1;
  }
};

bool startsLISP(QStringView text)
{
  return !text.isEmpty()
         && (text[0] == QLatin1Char('(')
             || (text[0] == QLatin1Char('\'') && text.size() > 1 && text[1] == QLatin1Char('(')));
}
} // namespace

bool CFxExpressionParser::PrepareStringToParse(CFxString&)
{
  return false;
}

CFxString CFxExpressionParser::NextToken(QStringView text, OdResBufPtr&, int& consumed)
{
  return ExtractToken(text, m_flags.ignoreWhiteSpace, m_flags.ignoreMacroSymbols, m_flags.ignoreDoubleQuotes, true, m_flags.ignoreLISP,
                      &consumed);
}

void CFxExpressionParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  if (!ForwardToNextParser(token, result))
    result = token;
}

bool CFxExpressionParser::IsEmpty() const
{
  if (m_inText && m_pos < m_text.size())
    return false;
  for (OdResBuf* rb = m_inText ? (m_current.isNull() ? nullptr : m_current->next()) : m_current.get(); rb;
       rb = rb->next())
    if (rb->restype() != OdResBuf::kRtNone)
      return false;
  return true;
}

void CFxExpressionParser::Advance()
{
  m_inText = false;
  m_text.clear();
  m_pos = 0;
  if (!m_current.isNull())
    m_current = m_current->nextPtr();
}

void CFxExpressionParser::JoinOpenLISP()
{
  if (m_flags.ignoreLISP || !startsLISP(QStringView(m_text).mid(m_pos)))
    return;
  LispScan scan;
  qsizetype from = m_pos;
  while (scan.Run(m_text, from) < 0) {
    const OdResBuf* next = m_current.isNull() ? nullptr : m_current->next();
    if (!next || next->restype() != OdResBuf::kDxfXdAsciiString)
      return;
    CFxString more = next->getString();
    PrepareStringToParse(more);
    from = m_text.size();
    m_text += more.toQString();
    m_current = m_current->nextPtr();
  }
}

bool CFxExpressionParser::GetToken(OdResBufPtr& token)
{
  for (;;) {
    if (m_inText) {
      if (m_pos < m_text.size()) {
        JoinOpenLISP();
        OdResBufPtr item;
        int consumed = 0;
        const CFxString text = NextToken(QStringView(m_text).mid(m_pos), item, consumed);
        // A cutting rule that uses nothing would never end; it uses the rest instead.
        m_pos += consumed > 0 ? consumed : m_text.size() - m_pos;
        token = item.isNull() ? OdResBuf::newRb(OdResBuf::kRtString, text.toOdString()) : item;
        m_lastTaken = ++g_tokensTaken;
        m_splicedTail = OdResBufPtr();
        return true;
      }
      Advance();
      continue;
    }
    if (m_current.isNull())
      return false;
    const int type = m_current->restype();
    if (type == OdResBuf::kDxfXdAsciiString) {
      CFxString text = m_current->getString();
      PrepareStringToParse(text);
      m_text = text.toQString();
      m_pos = 0;
      m_inText = true;
      continue;
    }
    if (type == OdResBuf::kRtNone) {
      Advance();
      continue;
    }
    token = OdResBuf::newRb(type);
    token->copyFrom(m_current.get());
    Advance();
    m_lastTaken = ++g_tokensTaken;
    m_splicedTail = OdResBufPtr();
    return true;
  }
}

bool CFxExpressionParser::GetChainToken(OdResBufPtr& token)
{
  for (CFxExpressionParser* p = this; p; p = p->m_next)
    if (p->GetToken(token))
      return true;
  return false;
}

void CFxExpressionParser::Process(const OdResBufPtr& token, OdResBufPtr& result)
{
  struct Running
  {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(m_running);
  ProcessToken(token, result);
}

bool CFxExpressionParser::ForwardToNextParser(const OdResBufPtr& token, OdResBufPtr& result)
{
  if (!m_next)
    return false;
  m_next->Process(token, result);
  return true;
}

bool CFxExpressionParser::GetPromptInput(OdResBufPtr& answer)
{
  OdResBufPtr token;
  if (!GetChainToken(token))
    return false;
  // Nearly every token is its own answer: an empty answer is made only when none was given.
  OdResBufPtr result;
  Process(token, result);
  answer = result.isNull() ? OdResBuf::newRb(OdResBuf::kRtNone) : result;
  return true;
}

OdResBufPtr CFxExpressionParser::GetBuffer() const
{
  if (!m_inText)
    return m_current;
  OdResBufPtr rest = m_current.isNull() ? OdResBufPtr() : m_current->nextPtr();
  if (m_pos >= m_text.size())
    return rest;
  OdResBufPtr head = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(m_text.mid(m_pos)));
  head->setNext(rest.get());
  return head;
}

void CFxExpressionParser::SetBuffer(const OdResBufPtr& input)
{
  m_current = input;
  m_inText = false;
  m_text.clear();
  m_pos = 0;
}

void CFxExpressionParser::ClearBuffer()
{
  SetBuffer(OdResBufPtr());
}

void CFxExpressionParser::SetNextParser(CFxExpressionParser* parser)
{
  if (!parser || parser == this)
    return;
  CFxExpressionParser* tail = this;
  while (tail->m_next) {
    CFxExpressionParser* next = tail->m_next;
    if (!next->m_next && next->m_running == 0 && next->IsEmpty()) {
      tail->m_next = nullptr;
      delete next;
      break;
    }
    tail = next;
  }
  tail->m_next = parser;
}

namespace {
// Whether input of one parser is cut into tokens and its answers shown as another's.
template <typename Flags> bool sameInputKind(const Flags& a, const Flags& b)
{
  return a.userInput == b.userInput && a.suppressSystemOutput == b.suppressSystemOutput
         && a.ignoreWhiteSpace == b.ignoreWhiteSpace && a.ignoreMacroSymbols == b.ignoreMacroSymbols
         && a.ignoreDoubleQuotes == b.ignoreDoubleQuotes && a.ignoreLISP == b.ignoreLISP;
}
} // namespace

bool CFxExpressionParser::PutBehindLastTaken(
    CFxExpressionParser* parser,
    const std::function<CFxExpressionParser*(const CFxExpressionParser& like, OdResBufPtr rest)>& makeRest)
{
  CFxExpressionParser* source = nullptr;
  for (CFxExpressionParser* p = this; p; p = p->m_next)
    if (p->m_lastTaken > 0 && (!source || p->m_lastTaken > source->m_lastTaken))
      source = p;
  if (!parser || !source)
    return false;
  if (sameInputKind(parser->m_flags, source->m_flags) && !parser->m_next) {
    // Cut and shown as the source's own input: it joins that input, which keeps the chain as
    // long as it was however many lines of a script feed a command.
    const OdResBufPtr input = parser->GetBuffer();
    delete parser;
    if (input.isNull())
      return true;
    OdResBuf* tail = input.get();
    while (tail->next())
      tail = tail->next();
    if (!source->m_splicedTail.isNull() && source->m_splicedAt == source->m_lastTaken) {
      // The same program sends again (no token was taken since): behind what it sent before.
      tail->setNext(source->m_splicedTail->next());
      source->m_splicedTail->setNext(input.get());
    } else {
      tail->setNext(source->GetBuffer().get());
      source->SetBuffer(input);
    }
    source->m_splicedTail = tail;
    source->m_splicedAt = source->m_lastTaken;
    return true;
  }
  // Other input keeps its own parser, behind the source; the source's rest goes behind it.
  if (!source->IsEmpty() && makeRest) {
    if (CFxExpressionParser* rest = makeRest(*source, source->GetBuffer())) {
      source->ClearBuffer();
      rest->m_flags = source->m_flags;
      CFxExpressionParser* restTail = rest;
      while (restTail->m_next)
        restTail = restTail->m_next;
      restTail->m_next = source->m_next;
      source->m_next = rest;
    }
  }
  CFxExpressionParser* anchor = source;
  while (anchor->m_next && anchor->m_next->m_sentBehind == source->m_id)
    anchor = anchor->m_next;
  CFxExpressionParser* tail = parser;
  for (;;) {
    tail->m_sentBehind = source->m_id;
    if (!tail->m_next)
      break;
    tail = tail->m_next;
  }
  tail->m_next = anchor->m_next;
  anchor->m_next = parser;
  return true;
}

void CFxExpressionParser::ResumeProcessing()
{
  m_suspended = false;
  if (m_resumeHandler)
    m_resumeHandler();
}

quint64 CFxExpressionParser::TokensTaken()
{
  return g_tokensTaken;
}

CFxExpressionParser* CFxExpressionParser::GetStaticExpressionParser()
{
  return g_staticParser;
}

void CFxExpressionParser::SetStaticExpressionParser(CFxExpressionParser* parser)
{
  g_staticParser = parser;
}

CFxString CFxExpressionParser::ExtractToken(QStringView text, bool ignoreWhiteSpace, bool ignoreMacroSymbols,
                                            bool ignoreDoubleQuotes, bool keepEnd, bool ignoreLISP, int* consumed)
{
  const qsizetype n = text.size();
  auto finish = [&](const QString& token, qsizetype used) {
    if (consumed)
      *consumed = int(used);
    return CFxString(token);
  };
  if (n == 0)
    return finish(QString(), 0);

  // Macro symbols stand alone.
  if (!ignoreMacroSymbols && isMacroSymbol(text[0])) {
    const qsizetype len = text[0] == QLatin1Char('^') && n > 1 ? 2 : 1;
    return finish(text.left(len).toString(), len);
  }

  QString token;
  qsizetype i = 0;
  // A LISP expression, also one quoted for a transparent run ("'("), runs to its matching
  // parenthesis: its blanks, nested lists and strings belong to it.
  const bool lisp = startsLISP(text);
  if (!ignoreLISP && lisp) {
    LispScan scan;
    const qsizetype end = scan.Run(text, 0);
    i = end < 0 ? n : end;
    token = text.left(i).toString();
  } else {
    bool quoted = false;
    bool quotes = false;
    for (; i < n; ++i) {
      const QChar c = text[i];
      if (!ignoreDoubleQuotes && c == QLatin1Char('"')) {
        quoted = !quoted;
        quotes = true;
        continue;
      }
      if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
        break;
      if (!quoted && !ignoreWhiteSpace && isBlank(c))
        break;
      if (!quoted && !ignoreMacroSymbols && isMacroSymbol(c))
        break;
    }
    // The token is what was read less its double quotes, with room for the end kept (made in
    // one allocation: every word of a script passes here).
    if (!quotes) {
      token = QString(i + 1, Qt::Uninitialized);
      std::copy_n(text.data(), i, token.data());
      token.truncate(i);
    } else {
      token.reserve(i + 1);
      for (qsizetype j = 0; j < i; ++j)
        if (text[j] != QLatin1Char('"'))
          token.append(text[j]);
    }
  }
  if (i >= n)
    return finish(token, n);

  // The character that ended the token; a carriage return takes its line feed with it.
  const QChar end = text[i];
  if (end == QLatin1Char('\r')) {
    const qsizetype len = i + 1 < n && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
    if (keepEnd)
      token.append(QLatin1Char('\n'));
    return finish(token, i + len);
  }
  if (end == QLatin1Char('\n') || isBlank(end)) {
    if (keepEnd)
      token.append(end);
    return finish(token, i + 1);
  }
  // A ";" is Enter: the one right after a token is that token's own end, as a blank or line end
  // would be, so that "_LINE;0,0;" starts the command and answers its first prompt with 0,0.
  if (!ignoreMacroSymbols && end == QLatin1Char(';')) {
    if (keepEnd)
      token.append(QLatin1Char('\n'));
    return finish(token, i + 1);
  }
  // Ended by another macro symbol or a LISP expression's closing parenthesis: the symbol is the
  // next token.
  return finish(token, i);
}

CFxStaticParserScope::CFxStaticParserScope(CFxExpressionParser* parser) : m_previous(g_staticParser)
{
  g_savedByScopes.push_back(&m_previous);
  g_staticParser = parser;
}

CFxStaticParserScope::~CFxStaticParserScope()
{
  g_staticParser = m_previous;
  if (!g_savedByScopes.empty() && g_savedByScopes.back() == &m_previous)
    g_savedByScopes.pop_back();
  else
    std::erase(g_savedByScopes, &m_previous);
}
