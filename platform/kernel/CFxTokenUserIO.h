#pragma once
// CFxTokenUserIO: the engine's prompts (OdDbUserIO) answered from a stream of input tokens
// rather than from the keyboard and the view: each prompt takes the next token of its source.
// The command modules' tests answer from a list of texts; a document answers from the input
// still queued in its command parser (a script's lines, the rest of a typed line) until the
// interactive input engine takes over the prompts.
//
// A token is one result buffer: text (5005, 1000) is read as the prompt's kind of answer (see
// CFxTypedPoint for points, angles and numbers), numbers (5001, 5003, 5010), points (5009) and
// entity names (5006) are taken as they are, a cancel item (-5002) cancels. No token left
// cancels too: nobody is there to answer. An empty text is an empty answer: the default, or
// OdEdEmptyInput with kInpThrowEmpty. An answer that does not fit the prompt raises
// OdError(eInvalidInput) whose description says what is wrong; it ends the command (and a
// script) rather than taking the next line as a second try, and the command line shows it.
//
// Keywords are the engine's "Local1 Local2 _Global1 Global2" form; an answer matches a keyword
// without regard to case, written out or abbreviated to a unique beginning. A keyword answer
// to a value prompt raises OdEdKeyword with the keyword's index and global text.
//
// Every prompt is echoed on the output with its answer, as a command line shows them; a
// prompt without text is not (it reads an argument sent with the command, not a user's answer).
// Answered points become LASTPOINT of the drawing (kept here when the drawing has no such
// variable); the selection prompt (the installed selector) keeps the previous selection here
// for its keyword "Previous".
#include <QString>
#include <functional>
#include <vector>

#include "OdDbObjectId.h"
#include "OdDbUserIO.h"
#include "OdResBuf.h"

class CFxCommandContext;
class OdDbDatabase;

class CFxTokenUserIO : public OdDbUserIO
{
public:
  // Where the answers come from: the next token, false when none is left.
  using TokenSource = std::function<bool(OdResBufPtr& token)>;
  // Where the prompts, answers and messages go (one line each).
  using Output = std::function<void(const QString& line)>;

  static OdSmartPtr<CFxTokenUserIO> createObject(TokenSource source, Output output);
  // The prompts of a document while no interactive input engine answers them: the answers
  // are the input queued in the document's command parser (CFxPromptInput: a script's lines,
  // the rest of a typed line; transparent commands typed at a prompt run there and the prompt
  // asks again); the drawing is the context's at each prompt; the output is the command line
  // of the context's document (the service object's PrintLine).
  static OdSmartPtr<CFxTokenUserIO> createForContext(CFxCommandContext* context);

  void setDatabase(OdDbDatabase* database) { m_database = database; }
  OdDbDatabase* database() const { return m_database; }
  void setSource(TokenSource source) { m_source = std::move(source); }

  int getKeyword(const OdString& prompt, const OdString& keywords, int defVal = -1, int options = kInpDefault,
                 OdEdIntegerTracker* tracker = nullptr) override;
  int getInt(const OdString& prompt, int options = kInpDefault, int defVal = 0, const OdString& keywords = OdString(),
             OdEdIntegerTracker* tracker = nullptr) override;
  double getReal(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                 const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  OdString getString(const OdString& prompt, int options = kInpDefault, const OdString& defVal = OdString(),
                     const OdString& keywords = OdString(), OdEdStringTracker* tracker = nullptr) override;
  OdString getFilePath(const OdString& prompt, int options = kInpDefault, const OdString& dialogCaption = OdString(),
                       const OdString& defExt = OdString(), const OdString& fileName = OdString(),
                       const OdString& filter = OdString(), const OdString& keywords = OdString(),
                       OdEdStringTracker* tracker = nullptr) override;
  void putString(const OdString& string) override;

  OdGePoint3d getPoint(const OdString& prompt, int options = kInpDefault, const OdGePoint3d* defVal = nullptr,
                       const OdString& keywords = OdString(), OdEdPointTracker* tracker = nullptr) override;
  // A point, or false for an empty answer (Enter), which raises nothing: a script ends every
  // LINE with one.
  bool getPointOrEnter(const OdString& prompt, int options, const OdString& keywords, OdGePoint3d& point);
  double getAngle(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                  const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  double getDist(const OdString& prompt, int options = kInpDefault, double defVal = 0.0,
                 const OdString& keywords = OdString(), OdEdRealTracker* tracker = nullptr) override;
  OdDbSelectionSetPtr select(const OdString& prompt = OdString(), int options = kInpDefault,
                             const OdDbSelectionSet* defVal = nullptr, const OdString& keywords = OdString()) override;

  // The index of the keyword that an answer names (-1 when none); exposed for the tests and
  // the input engine's keyword prompts.
  static int matchKeyword(const QString& keywords, const QString& answer, QString* globalText = nullptr);

  // How select() selects: the program installs the selection prompt that shares its modes with
  // the input engine's (the render library's CFxTokenSelection). Without one, select() refuses.
  using Selector = std::function<OdDbSelectionSetPtr(CFxTokenUserIO& io, const OdString& prompt,
                                                     const OdString& keywords)>;
  static void setSelector(Selector selector);

  // For a selector. One answer: the token (never null) and its text when it is text (trimmed).
  struct Answer
  {
    OdResBufPtr token;
    QString text;
    bool isText = false;
  };
  // The next answer, shown with the prompt (an empty prompt shows nothing); no answer left or a
  // cancel item shows the cancel and raises OdEdCancel.
  Answer nextAnswer(const OdString& prompt);
  // A point answer (typed or a point token) read as getPoint reads it; false for any other.
  bool pointOf(const Answer& answer, OdGePoint3d& point) const;
  // Raises OdEdKeyword when the text answer is one of the keywords.
  void checkKeyword(const Answer& answer, const OdString& keywords);
  // Refuses an answer: OdError(eInvalidInput) with the message, which ends the command.
  [[noreturn]] static void refuse(const QString& message);
  // The drawing the prompts work in at this moment (the context's, when it has one).
  OdDbDatabase* currentDatabase();
  // The entities the last selection of this reader gave (for "Previous").
  const std::vector<OdDbObjectId>& previousSelection() const { return m_previous; }
  void setPreviousSelection(const std::vector<OdDbObjectId>& ids) { m_previous = ids; }

  OdGePoint3d lastPoint() const;
  void setLastPoint(const OdGePoint3d& point);

protected:
  CFxTokenUserIO() = default;

private:
  Answer next(const OdString& prompt) { return nextAnswer(prompt); }
  // Empty answer: OdEdEmptyInput with kInpThrowEmpty, else false (the caller's default).
  static bool isEmpty(const Answer& answer, int options);
  // The answer to a value prompt: false for an empty answer (the caller's default), OdEdKeyword
  // for a keyword, else true with the answer to read.
  bool nextValue(const OdString& prompt, int options, const OdString& keywords, Answer& answer);
  // A number token as a finite value: a real (or an integer where integers is true), else
  // refused with notNumber; an infinite or undefined value is refused with notFinite.
  double tokenNumber(const Answer& answer, bool integers, const QString& notFinite, const QString& notNumber);
  double checkedNumber(double value, int options);

  TokenSource m_source;
  Output m_output;
  OdDbDatabase* m_database = nullptr;
  CFxCommandContext* m_context = nullptr;   // when the drawing is the context's
  OdGePoint3d m_lastPoint{0, 0, 0};
  std::vector<OdDbObjectId> m_previous;
};

typedef OdSmartPtr<CFxTokenUserIO> CFxTokenUserIOPtr;
