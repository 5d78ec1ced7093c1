#pragma once
// CFxDIESELEvaluator: evaluates DIESEL text against one drawing database (or none). Calls
// written "$(name,arg,...)" are replaced by their values; every problem becomes an error text
// in the output and ends the evaluation, keeping the output made so far.
#include <QString>
#include <QStringList>

class OdDbDatabase;

class CFxDIESELEvaluator
{
public:
  // Longest output of one evaluation before the overflow mark.
  static constexpr int kMaxOutput = 236;
  // Most items of one call: the name and nine arguments.
  static constexpr int kMaxItems = 10;
  // Longest value STRFILL, GETENV and EDTIME build before they give the overflow mark.
  static constexpr int kMaxValue = 235;
  // Most EVAL evaluations nested at one time, for the whole program.
  static constexpr int kMaxEvalNesting = 32;

  // The database that GETVAR reads; null gives GETVAR an empty value.
  explicit CFxDIESELEvaluator(OdDbDatabase* database) : m_database(database) {}

  // Appends the value of the text to out; false when the evaluation ended at a problem (an
  // error text was appended) or the text ended inside double quotes.
  bool Evaluate(const QString& text, QString& out);

  // Numbers as DIESEL reads and writes them (the C library's "%i", "%lf", "%d", "%.12f").
  static bool ReadInteger(const QString& text, int& value);
  static bool ReadReal(const QString& text, double& value);
  static QString WriteInteger(long long value);
  static QString WriteReal(double value);

private:
  enum class Answer { Refused, Done, Stop };

  bool EvaluateCall(const QString& text, int& pos, QString& out);
  Answer Call(const QString& name, const QStringList& args, QString& value);

  bool Arg(const QStringList& args, int i, QString& value);
  bool IntArg(const QStringList& args, int i, int& value);
  bool RealArg(const QStringList& args, int i, double& value);

  Answer Arithmetic(int op, const QStringList& args, QString& value);
  Answer Comparison(int op, const QStringList& args, QString& value);
  Answer Bitwise(int op, const QStringList& args, QString& value);
  Answer Eval(const QStringList& args, QString& value);
  Answer Index(const QStringList& args, QString& value);
  Answer Nth(const QStringList& args, QString& value);
  Answer StrFill(const QStringList& args, QString& value);
  Answer SubStr(const QStringList& args, QString& value);
  Answer EdTime(const QStringList& args, QString& value);
  Answer GetEnv(const QStringList& args, QString& value);
  Answer GetVar(const QStringList& args, QString& value);

  OdDbDatabase* m_database = nullptr;
};
