// The macro file: its bytes, a round trip, and damaged files read as hostile input.
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include "CFxActionMacroImpl.h"
#include "CFxActionRecordsImpl.h"
#include "TestSupport.h"

namespace {

// The typed text is a QString here so that it can be null. A null text and a null result each
// leave their attribute out of the file, as the expected bytes of the small macro show.
OdSmartPtr<CFxUserInteractionImpl> Input(int mode, int status, const OdResBufPtr& result, const QString& raw = QString())
{
  auto r = NewRecord<CFxUserInteractionImpl>(mode);
  r->SetReturnStatus(status);
  r->SetResult(result);
  r->SetRawInput(CFxString(raw));
  return r;
}

OdResBufPtr Point(double x, double y, double z = 0)
{
  return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(x, y, z));
}

// A macro of every kept kind: a line, a selection of a window then a fence, an integer answer,
// a property change, and a command nested in a command; in-memory kinds between them.
CFxActionMacroImplPtr SampleMacro()
{
  // The bytes of this macro are compared with the kept file sample.am, so a change to a record
  // here, or to the order of the records, makes that comparison fail.
  auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
  line->GetActions().append(Input(0, 5100, Point(1, 2, 3), QStringLiteral("1,2,3")));
  line->GetActions().append(NewRecord<CFxObjectAddedImpl>());
  // The typed text holds all five characters that XML has entities for, so the round trip also
  // covers escaping.
  line->GetActions().append(Input(0, 5100, Point(5, 5), QStringLiteral("<5&\"'>")));
  line->GetActions().append(Input(0, 5000, OdResBufPtr()));
  auto erase = NewRecord<CFxUserCommandImpl>(CFxString("_ERASE"), CFxString("ERASE"), false);
  erase->SetRestoreSelection(true);
  auto selection = NewRecord<CFxUserSelectionImpl>(2);
  OdArray<OdGePoint3d> window, fence;
  window.append(OdGePoint3d(0, 0, 0));
  window.append(OdGePoint3d(9, 9, 0));
  fence.append(OdGePoint3d(1, 1, 0));
  fence.append(OdGePoint3d(2, 3, 0));
  fence.append(OdGePoint3d(4, 1, 0));
  selection->AddStep(2, window);
  selection->AddStep(6, fence);
  erase->GetActions().append(CFxActionRecordPtr(selection.get()));
  auto inner = NewRecord<CFxUserCommandImpl>(CFxString("CLAYER"), CFxString("CLAYER"), false);
  inner->GetActions().append(Input(6, 5100, OdResBuf::newRb(OdResBuf::kRtString, OdString(u"Walls"))));
  erase->GetActions().append(CFxActionRecordPtr(inner.get()));
  auto macro = NewRecord<CFxUserCommandImpl>(CFxString("INNER"), CFxString("INNER"), true);

  // CopyActions drops the variable change, so the macro's indexes differ from those of this array:
  // 0 is the line, 1 the erase, 2 the integer, 3 the property change and 4 the nested macro. Tests
  // that read the macro back use those numbers.
  CFxActionRecordArray records;
  records.append(CFxActionRecordPtr(line.get()));
  records.append(NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER")));
  records.append(CFxActionRecordPtr(erase.get()));
  records.append(Input(9, 5100, OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-7))));
  records.append(NewRecord<CFxPropertyChangedImpl>(nullptr, nullptr, CFxVariant(QStringLiteral("Red")), CFxVariant()));
  records.append(CFxActionRecordPtr(macro.get()));
  const CFxActionMacroImplPtr result = CFxActionMacroImpl::Create();
  result->SetNames(CFxString("BOXY"), CFxString("BOXY"));
  result->CopyActions(records);
  return result;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers compare
// with bytes known not to be empty, or check for that first.
QByteArray Read(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MacroFile, ResultBuffersHaveTheirFixedBytes)
{
  EXPECT_EQ(CFxActionSaver::WriteResBuf(Point(1, 2, 3)).toBase64(), QByteArray("AAATkT/wAAAAAAAAQAAAAAAAAABACAAAAAAAAA=="));
  // A node without a value is its type alone, as a signed 32-bit number with the high byte first.
  // 5002 is 138A in hexadecimal, so -5002 is FFFFEC76.
  EXPECT_EQ(CFxActionSaver::WriteResBuf(OdResBuf::newRb(-5002)), QByteArray::fromHex("FFFFEC76"));
  // A type without a layout keeps only its type and reads back as nothing.
  const QByteArray noneBytes = CFxActionSaver::WriteResBuf(OdResBuf::newRb(OdResBuf::kRtEntName));
  EXPECT_EQ(noneBytes.size(), 4);
  EXPECT_TRUE(CFxActionSaver::ReadResBuf(noneBytes).isNull());
  // The tool-bar controls' lineweight (a short) and colour go as the long they replay as.
  for (const int type : {int(OdResBuf::kRtInt16), 5011}) {
    const OdResBufPtr back = CFxActionSaver::ReadResBuf(CFxActionSaver::WriteResBuf(OdResBuf::newRb(type, OdInt64(30))));
    ASSERT_FALSE(back.isNull()) << type;
    EXPECT_EQ(back->restype(), OdResBuf::kRtInt32);
    EXPECT_EQ(back->getInt32(), 30);
  }
  // Every kind the file carries comes back with its type and value.
  const OdResBufPtr values[] = {OdResBuf::newRb(OdResBuf::kRtDouble, 2.5), OdResBuf::newRb(OdResBuf::kRtAngle, 1.5),
                                OdResBuf::newRb(OdResBuf::kRtString, OdString(u"a\u00e9b")), Point(-1, 0.5, 7),
                                OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-9)), OdResBuf::newRb(-5005)};
  // The last value, -5005, is four bytes long just like the type without a layout above, yet it
  // must read back as a node: a bare status has no value to lose.
  for (const OdResBufPtr& v : values) {
    const OdResBufPtr back = CFxActionSaver::ReadResBuf(CFxActionSaver::WriteResBuf(v));
    ASSERT_FALSE(back.isNull()) << v->restype();
    EXPECT_TRUE(back->isEqualTo(v.get())) << v->restype();
  }
  // Bytes cut short are no value, not zeros.
  const QByteArray point = CFxActionSaver::WriteResBuf(Point(1, 2, 3));
  // A point takes 28 bytes, 4 for its type and 8 for each coordinate. The first 20 hold the type,
  // x and y, so z is gone and the reader must refuse the whole point.
  EXPECT_TRUE(CFxActionSaver::ReadResBuf(point.left(20)).isNull());
  for (const OdResBufPtr& v : values) {
    const QByteArray whole = CFxActionSaver::WriteResBuf(v);
    // A bare status is four bytes, and cutting one byte off it would repeat the check of three
    // bytes that follows.
    if (whole.size() > 4)
      EXPECT_TRUE(CFxActionSaver::ReadResBuf(whole.chopped(1)).isNull()) << v->restype();
    EXPECT_TRUE(CFxActionSaver::ReadResBuf(whole.left(3)).isNull()) << v->restype();
  }
  EXPECT_TRUE(CFxActionSaver::ReadResBuf(QByteArray()).isNull());
  EXPECT_TRUE(CFxActionSaver::ReadResBuf(QByteArray::fromHex("0000139500000005")).isNull());  // length 5 text
  // A null text, an empty one and a longer one are read back to the same bytes.
  for (const QString& text : {QString(), QString(QLatin1StringView("")), QStringLiteral("a\u00e9\U0001F600b")}) {
    const QByteArray bytes = CFxActionSaver::WriteResBuf(OdResBuf::newRb(OdResBuf::kRtString, OdString(text)));
    const OdResBufPtr back = CFxActionSaver::ReadResBuf(bytes);
    ASSERT_FALSE(back.isNull()) << text.toStdString();
    EXPECT_EQ(back->getString().qstr(), text);
    // Qt compares a null string and an empty one as equal, so the line above cannot tell them
    // apart. This check makes sure that the difference survives the bytes.
    EXPECT_EQ(back->getString().qstr().isNull(), text.isNull());
    // Writing the value again catches a difference in the stored form that comparing the texts
    // would let through.
    EXPECT_EQ(CFxActionSaver::WriteResBuf(back), bytes) << text.toStdString();
  }
}

TEST(MacroFile, ResultAttributesAreTheBase64OfTheirBytes)
{
  // Texts of 0 to 4 characters give 8 to 16 bytes: each of the three paddings, twice; texts of
  // 12 and 13 characters, either side of the length that an answer keeps in place; answers given
  // as a node and as a text alike.
  for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"),
                              QStringLiteral("\u00e9\u4e2d\U0001F600"), QString(12, QChar(u'\u00e9')),
                              QString(13, QLatin1Char('x')), QString(61, QLatin1Char('y'))}) {
    // The bytes are 4 for the type, 4 for the length and 2 for each UTF-16 unit. Three characters
    // therefore take 14 bytes, and their Base64 ends with one padding sign.
    const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
    CFxActionRecordArray records;
    records.append(Input(6, 5100, value));
    // The second record gets its answer as a plain text and no node is handed in. GetResult must
    // still give a node equal to the other record's, with null kept apart from empty.
    auto typed = NewRecord<CFxUserInteractionImpl>(6);
    typed->Result().SetText(text);
    records.append(CFxActionRecordPtr(typed.get()));
    EXPECT_TRUE(typed->GetResult()->isEqualTo(value.get())) << text.toStdString();
    EXPECT_EQ(typed->GetResult()->getString().qstr().isNull(), text.isNull()) << text.toStdString();
    QDomDocument document;
    // The file is parsed again instead of being searched as text, so the check concerns the
    // attribute's value and not how the file is laid out.
    ASSERT_TRUE(bool(document.setContent(CFxActionMacroImpl::ToBytes(CFxString("M"), records))));
    const QDomElement action = document.documentElement().firstChildElement(QStringLiteral("action"));
    // Both records are visited, the one given a node and the one given a text, and both must hold
    // the Base64 that WriteResBuf gives for the same value.
    for (QDomElement e = action; !e.isNull(); e = e.nextSiblingElement(QStringLiteral("action")))
      EXPECT_EQ(e.attribute(QStringLiteral("result")), QString::fromLatin1(CFxActionSaver::WriteResBuf(value).toBase64()))
        << text.toStdString();
  }
}

TEST(MacroFile, TypedTextsOfAnyLengthAreWrittenAndReadWhole)
{
  // Either side of the length a record keeps in place, with characters the file escapes; the
  // same as a command's name, and as a null name.
  for (const QString& raw : {QString(), QStringLiteral("1,2"), QStringLiteral("<9&\"9,9,\u00e9>"),
                             QStringLiteral("<9&\"9,9,\u00e9>x"), QString(200, QLatin1Char('7'))}) {
    // The same text is used as typed input and as both names of a command. The third record, built
    // without arguments, covers a command whose names were not set.
    CFxActionRecordArray records;
    records.append(Input(0, 5100, Point(1, 2), raw));
    records.append(NewRecord<CFxUserCommandImpl>(CFxString(raw), CFxString(raw), false));
    records.append(NewRecord<CFxUserCommandImpl>());
    EXPECT_EQ(dynamic_cast<CFxUserInteractionImpl*>(records[0].get())->GetRawInput().toQString(), raw.isNull() ? QString() : raw);
    const QByteArray bytes = CFxActionMacroImpl::ToBytes(CFxString("M"), records);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.am"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The macro is given no name, so what ToBytes writes below must come from the file. It has to
    // be the M of the root element, as the file itself is called m.am.
    const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
    // Both places for messages are null here: a caller who wants neither the error nor the notes
    // may leave them out.
    ASSERT_TRUE(macro->ReadMacroFile(CFxString(path), nullptr, nullptr)) << raw.toStdString();
    const auto* input = dynamic_cast<const CFxUserInteractionImpl*>(macro->GetAction(0));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetRawInput().toQString(), raw) << raw.toStdString();
    const auto* command = dynamic_cast<const CFxUserCommandImpl*>(macro->GetAction(1));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->NameText(), raw) << raw.toStdString();
    // Comparing the bytes also catches an attribute that appears or disappears on the way. The
    // text comparisons above cannot see that, because null and empty strings compare equal.
    EXPECT_EQ(macro->ToBytes(), bytes) << raw.toStdString();
    // The tree writer lays out each element as the file's writer does.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("macro"));
    document.appendChild(root);
    // The same records go into a DOM tree through the other way of writing them. No macro object
    // takes part, so the root here has no name attribute and just the actions are compared.
    SaveActionRecords(root, records);
    QDomDocument written;
    ASSERT_TRUE(bool(written.setContent(bytes)));
    EXPECT_EQ(written.documentElement().firstChildElement().attributes().count(),
              root.firstChildElement().attributes().count());
    // Both trees are walked in step, one action at a time. An attribute absent from an element
    // reads as an empty string, so elements without a result or a name can go through the same
    // list of names.
    for (QDomElement a = written.documentElement().firstChildElement(), b = root.firstChildElement(); !a.isNull();
         a = a.nextSiblingElement(), b = b.nextSiblingElement())
      for (const char* name : {"type", "mode", "return_status", "raw_input", "result", "name"})
        EXPECT_EQ(a.attribute(QLatin1String(name)), b.attribute(QLatin1String(name))) << name << raw.toStdString();
  }
}

TEST(MacroFile, ResultsReadPastCharactersOutsideTheAlphabet)
{
  // Blanks, a line break, padding in the middle and a non-Latin character are passed over, as
  // Qt's own decoder does.
  const QString clean = QStringLiteral("AAATkT/wAAAAAAAAQAAAAAAAAABACAAAAAAAAA==");
  // The second text has blanks and a line break between the characters; the third has a padding
  // sign in the middle, two characters from outside the alphabet, and no padding at its end. All
  // three stand for the same point.
  for (const QString& text : {clean, QStringLiteral(" AAATkT/w AAAAAAAA\nQAAAAAAAAABACAAAAAAAAA=="),
                              QStringLiteral("AAATkT/w=AAAAAAAAQAA\u00e9AAAAAAABAC\u4e2dAAAAAAAAA")}) {
    // Checks the premise first: Qt's decoder gives the same bytes for each text. Converting to
    // Latin-1 turns the character it cannot hold into a question mark, which is outside the
    // alphabet too and is passed over.
    EXPECT_EQ(QByteArray::fromBase64(text.toLatin1()), QByteArray::fromBase64(clean.toLatin1()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.am"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The element is written by hand because the macro's own writer gives clean Base64 and would
    // not produce these texts.
    f.write("<macro name='x'><action type='input' mode='0' return_status='5100' result='" + text.toUtf8() +
            "'/></macro>");
    f.close();
    const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
    ASSERT_TRUE(macro->ReadMacroFile(CFxString(path), nullptr, nullptr)) << text.toStdString();
    const auto* input = dynamic_cast<const CFxUserInteraction*>(macro->GetAction(0));
    ASSERT_NE(input, nullptr);
    ASSERT_FALSE(input->GetResult().isNull()) << text.toStdString();
    EXPECT_TRUE(input->GetResult()->isEqualTo(Point(1, 2, 3).get())) << text.toStdString();
  }
}

TEST(MacroFile, AnEmptyMacroIsItsRootAndName)
{
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  macro->SetNames(CFxString("Empty"), CFxString("Empty"));
  // The macro is handed one record, of a kind that is not kept. It must come out like a macro
  // without actions, with the root closed in its own tag.
  CFxActionRecordArray memoryOnly;
  memoryOnly.append(NewRecord<CFxSysVarChangedImpl>(CFxString("CLAYER")));
  macro->CopyActions(memoryOnly);
  EXPECT_EQ(macro->ToBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<macro name=\"Empty\"/>\n"));
}

TEST(MacroFile, TheBytesOfASmallMacro)
{
  auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
  line->GetActions().append(Input(0, 5100, Point(1, 2, 3), QStringLiteral("1,2,3")));
  // The cancelled prompt has neither a typed text nor a result, so its element below shows the
  // attributes that are written regardless: type, mode and return_status.
  line->GetActions().append(Input(0, -5002, OdResBufPtr()));
  CFxActionRecordArray records;
  records.append(CFxActionRecordPtr(line.get()));
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  macro->SetNames(CFxString("Dot"), CFxString("Dot"));
  macro->CopyActions(records);
  // Fixes the layout to the byte: four blanks a level, the attributes in this order, and a line
  // end after the root. The command's flags are both false and leave no attribute, and the name
  // written is _LINE, not LINE.
  EXPECT_EQ(macro->ToBytes(),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<macro name=\"Dot\">\n"
                       "    <action type=\"command\" name=\"_LINE\">\n"
                       "        <action type=\"input\" mode=\"0\" return_status=\"5100\" raw_input=\"1,2,3\" "
                       "result=\"AAATkT/wAAAAAAAAQAAAAAAAAABACAAAAAAAAA==\"/>\n"
                       "        <action type=\"input\" mode=\"0\" return_status=\"-5002\"/>\n"
                       "    </action>\n"
                       "</macro>\n"));
}

TEST(MacroFile, ReadThenWrittenGivesTheSameBytes)
{
  QTemporaryDir dir;
  // The folder sub does not exist yet, so writing has to make it before the file.
  const QString path = dir.filePath(QStringLiteral("sub/BOXY.am"));
  const CFxActionMacroImplPtr macro = SampleMacro();
  QString error;
  ASSERT_TRUE(macro->WriteMacroFile(CFxString(path), &error)) << error.toStdString();
  const QByteArray written = Read(path);

  // No names are set on this macro, so both names checked below must have come from the file.
  const CFxActionMacroImplPtr back = CFxActionMacroImpl::Create();
  QStringList skipped;
  ASSERT_TRUE(back->ReadMacroFile(CFxString(path), &error, &skipped)) << error.toStdString();
  EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(back->GetName().toQString(), QStringLiteral("BOXY"));
  EXPECT_EQ(back->localName().qstr(), QStringLiteral("BOXY"));
  // Equal bytes cover the order, the nesting and the attributes at once. The checks after this one
  // look at the records themselves, so that a failure says which part was lost.
  EXPECT_EQ(back->ToBytes(), written);

  // The records came back where they stood, with what they replay as.
  ASSERT_EQ(back->GetActionCount(), macro->GetActionCount());
  for (unsigned i = 0; i < macro->GetActionCount(); ++i) {
    // The smart pointers keep both chains alive while the plain pointers walk along them. For a
    // record without input, such as the property change, both are null and the loop does not run.
    const OdResBufPtr a = macro->GetAction(i)->GetInput(), b = back->GetAction(i)->GetInput();
    const OdResBuf* x = a.get();
    const OdResBuf* y = b.get();
    for (; x && y; x = x->next(), y = y->next())
      EXPECT_TRUE(x->isEqualTo(y)) << i;
    // The walk stops at the end of the shorter chain. Both pointers must be null by then, or one
    // chain has nodes that the other lacks.
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y, nullptr);
  }
  // Index 1 is the erase command, as the variable change recorded before it was not kept. Its two
  // nested records are the selection and the CLAYER command, in that order.
  const auto* erase = dynamic_cast<const CFxUserCommandImpl*>(back->GetAction(1));
  ASSERT_NE(erase, nullptr);
  EXPECT_TRUE(erase->GetRestoreSelection());
  ASSERT_EQ(erase->GetActions().size(), 2u);
  const auto* selection = dynamic_cast<const CFxUserSelection*>(erase->GetActions()[0].get());
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(selection->GetStepCount(), 2u);
  // Step 1 is the fence: its mode 6 and its three points must not be mixed up with the window's
  // mode 2 and two points in step 0.
  EXPECT_EQ(selection->GetStepMode(1), 6);
  EXPECT_EQ(selection->GetStepPoints(1).size(), 3u);
  EXPECT_TRUE(dynamic_cast<const CFxUserCommand*>(erase->GetActions()[1].get()));
  const auto* property = dynamic_cast<const CFxPropertyChanged*>(back->GetAction(3));
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->GetValue(nullptr), CFxVariant(QStringLiteral("Red")));
  const auto* nested = dynamic_cast<const CFxUserCommandImpl*>(back->GetAction(4));
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->IsActionMacro());
}

// The kept macro files (tests/data) read whole and are written back to their own bytes; the
// sample of every kept kind is the file written for SampleMacro, so that the files users keep
// go on reading as they did.
TEST(MacroFile, KeptFilesReadAndWriteBackTheirBytes)
{
  // This checks the writing by itself, from records built in memory. The loop below checks reading
  // and writing together, so a mistake made alike in both would still show here.
  EXPECT_EQ(SampleMacro()->ToBytes(), Read(vxtest::dataPath(QStringLiteral("sample.am"))));
  for (const QString file : {QStringLiteral("sample.am"), QStringLiteral("small.am")}) {
    const QString path = vxtest::dataPath(file);
    const QByteArray bytes = Read(path);
    // Read gives an empty array for a file it cannot open, so this separates a wrong data path
    // from a fault in the reader.
    ASSERT_FALSE(bytes.isEmpty()) << file.toStdString();
    QString name, error;
    CFxActionRecordArray records;
    QStringList skipped;
    // Reads from bytes already in memory into a plain name and array, without a macro object.
    // ToBytes then takes the same two, which closes the circle.
    ASSERT_TRUE(CFxActionMacroImpl::ReadMacro(bytes, path, &name, records, &error, &skipped)) << error.toStdString();
    EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CFxActionMacroImpl::ToBytes(CFxString(name), records), bytes) << file.toStdString();
  }
}

// The records write the same element into a tree as into the file's stream.
TEST(MacroFile, TheTreeOfAMacroHoldsWhatItsFileHolds)
{
  const CFxActionMacroImplPtr macro = SampleMacro();
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("macro"));
  document.appendChild(root);
  // The root is made by the caller and SaveMacro fills it. The name has to go into the tree as
  // well, because the macro loaded from it has no other source for the BOXY in its bytes.
  ASSERT_TRUE(macro->SaveMacro(root));
  const CFxActionMacroImplPtr back = CFxActionMacroImpl::Create();
  QStringList skipped;
  ASSERT_TRUE(back->LoadMacro(root, &skipped));
  EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(back->ToBytes(), macro->ToBytes());
}

// A macro far larger than the pieces its file is written in, with text beyond ASCII in every
// action, is written whole and reads back as it was.
TEST(MacroFile, ALargeMacroIsWrittenWhole)
{
  CFxActionRecordArray records;
  for (int i = 0; i < 4000; ++i) {
    auto line = NewRecord<CFxUserCommandImpl>(CFxString("_LINE"), CFxString("LINE"), false);
    // The number makes each text different, so a lost or repeated piece shows. The accented letter
    // takes two bytes in UTF-8 and the euro sign three, so a piece may end inside a character, and
    // the last three characters need escaping.
    const QString raw = QStringLiteral("%1,\u00e9\u20ac<&>").arg(i);
    line->GetActions().append(Input(0, 5100, Point(i, -i), raw));
    records.append(CFxActionRecordPtr(line.get()));
  }
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  macro->SetNames(CFxString("LARGE"), CFxString("LARGE"));
  macro->CopyActions(records);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("LARGE.am"));
  QString error;
  qint64 size = 0;
  // Writes straight from the array under a given name and reports the size. The macro object holds
  // copies of the same records, and its bytes serve as the comparison below.
  ASSERT_TRUE(CFxActionMacroImpl::WriteMacroFile(CFxString(path), CFxString("LARGE"), records, &error, &size))
      << error.toStdString();
  const QByteArray written = Read(path);
  // 512 * 1024 is 524288 bytes, so the 4000 commands must take more than 131 bytes each on
  // average. The point alone gives 40 characters of Base64, and the tags and attributes add the
  // rest.
  EXPECT_GT(written.size(), 512 * 1024);
  EXPECT_EQ(size, written.size());
  EXPECT_EQ(written, macro->ToBytes());
  // The closing tag is the last thing written, so finding it at the end shows that the final piece
  // reached the file.
  EXPECT_TRUE(written.endsWith("</macro>\n"));

  const CFxActionMacroImplPtr back = CFxActionMacroImpl::Create();
  ASSERT_TRUE(back->ReadMacroFile(CFxString(path), &error)) << error.toStdString();
  ASSERT_EQ(back->GetActionCount(), 4000u);
  // The last record is the one furthest from the start, so its text being whole shows that nothing
  // shifted or broke between the pieces before it.
  const auto* last = dynamic_cast<const CFxUserCommandImpl*>(back->GetAction(3999));
  ASSERT_TRUE(last && last->GetActions().size() == 1);
  const auto* input = dynamic_cast<const CFxUserInteractionImpl*>(last->GetActions()[0].get());
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetRawInput().toQString(), QStringLiteral("3999,\u00e9\u20ac<&>"));
}

// Values with markup, blanks and text beyond ASCII are written as Qt's stream writer writes them.
TEST(MacroFile, ValuesAreEscapedAsTheStreamWriterEscapesThem)
{
  const QString name = QStringLiteral("N\u00e9<&>\"'");
  // Tab, line feed and carriage return are in the text because an XML reader turns them into
  // blanks when they stand bare in an attribute. They have to be written as character references
  // to come back.
  const QString raw = QStringLiteral("a<b>&\"c\" 'd'\t\n\r \u00e9\u20ac");
  CFxActionRecordArray records;
  records.append(CFxActionRecordPtr(Input(6, 5100, OdResBufPtr(), raw).get()));
  records.append(CFxActionRecordPtr(Input(6, 5100, OdResBufPtr(), QStringLiteral("plain")).get()));
  QByteArray expected;
  // The expected bytes come from Qt's own writer, set to the same indent of four, so the test does
  // not spell out the escapes itself. The attributes are written in the order the records use.
  QXmlStreamWriter out(&expected);
  out.setAutoFormatting(true);
  out.setAutoFormattingIndent(4);
  out.writeStartDocument();
  out.writeStartElement(QStringLiteral("macro"));
  out.writeAttribute(QStringLiteral("name"), name);
  // There is no result attribute here because both inputs were given a null result. An element
  // ended without content is closed in its own tag, as the macro's writer does it.
  for (const QString& text : {raw, QStringLiteral("plain")}) {
    out.writeStartElement(QStringLiteral("action"));
    out.writeAttribute(QStringLiteral("type"), QStringLiteral("input"));
    out.writeAttribute(QStringLiteral("mode"), QStringLiteral("6"));
    out.writeAttribute(QStringLiteral("return_status"), QStringLiteral("5100"));
    out.writeAttribute(QStringLiteral("raw_input"), text);
    out.writeEndElement();
  }
  // Ending the document also closes the macro element, which is still open, and adds the last line
  // end.
  out.writeEndDocument();
  EXPECT_EQ(CFxActionMacroImpl::ToBytes(CFxString(name), records), expected);
}

TEST(MacroFile, AttributesAreReadAsTheFileSaysThem)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.am"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written by hand, since the macro's writer would not give a 0 for a flag or a word for a mode.
  f.write("<macro name='x'>"
          "<action type='command' name='A' action_macro='0' restore_selection='0'/>"
          "<action type='command' name='B' restore_selection='2'/>"
          "<action type='input' mode='nine' return_status='5100' raw_input=''/>"
          "</macro>");
  f.close();
  const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
  ASSERT_TRUE(macro->ReadMacroFile(CFxString(path)));
  ASSERT_EQ(macro->GetActionCount(), 3u);
  const auto* a = dynamic_cast<const CFxUserCommandImpl*>(macro->GetAction(0));
  const auto* b = dynamic_cast<const CFxUserCommandImpl*>(macro->GetAction(1));
  const auto* input = dynamic_cast<const CFxUserInteractionImpl*>(macro->GetAction(2));
  ASSERT_TRUE(a && b && input);
  // For action_macro it is enough that the attribute is there, so even the value 0 marks a macro.
  // restore_selection goes by its number instead: 0 is false and 2 is true.
  EXPECT_TRUE(a->IsActionMacro());
  EXPECT_FALSE(a->GetRestoreSelection());
  EXPECT_TRUE(b->GetRestoreSelection());
  // A mode that is not a number becomes 0, and the record is kept.
  EXPECT_EQ(input->GetMode(), 0);
  EXPECT_TRUE(input->GetRawInput().isEmpty());
  EXPECT_TRUE(input->GetInput().isNull());  // no result to replay
}

TEST(MacroFile, DamagedFilesNeverCrashAndSayWhere)
{
  // A damaged file ends in one of two ways. Either it is refused, which gives an error and no
  // records, or it is taken, and the parts that could not be read are reported as notes.
  struct Case
  {
    const char* what;
    QByteArray bytes;
    bool read;       // the file is taken at all
    int actions;     // top-level records it gives
    int points;      // points of the first selection's first step (-1: no selection)
    const char* noted;  // part of a note or of the error
  };
  // A whole point in Base64. It gives the selection case below one good point between two bad
  // ones.
  const QByteArray point = CFxActionSaver::WriteResBuf(Point(1, 2)).toBase64();
  QByteArray deep;
  // Two hundred elements are opened and none is closed, so this file is both very deep and cut
  // short.
  for (int i = 0; i < 200; ++i)
    deep += "<action type='command' name='x'>";
  // A file that is not whole gives no records, even where a complete action stands before the cut.
  // In a whole file the damage stays local: a bad result or value keeps its action, a bad point is
  // dropped from its step, and a type in the wrong case goes with everything nested in it, so that
  // case keeps one action of three.
  const Case cases[] = {
      {"not xml", "this is not a macro", false, 0, -1, "a.am"},
      {"cut short", "<macro name='x'><action type='command' name='LINE'><action type", false, 0, -1, "a.am"},
      {"cut after its name", "<macro name='x'>", false, 0, -1, "a.am"},
      {"cut after an action", "<macro name='x'>\n<action type='command' name='LINE'/>\n", false, 0, -1, "a.am"},
      {"a second root", "<macro name='x'/><macro name='y'/>", false, 0, -1, "a.am"},
      {"closed, then blanks, a comment and an instruction", "<macro name='x'>\n</macro >\n<!-- kept -->\n<?pi x?>\n\n",
       true, 0, -1, ""},
      {"an empty root", "<macro name='x'/>\n", true, 0, -1, ""},
      {"cut inside a comment after the root", "<macro name='x'></macro><!-- kep", false, 0, -1, "a.am"},
      {"cut after a comment inside the root", "<macro name='x'><!-- a --><action type='command' name='A'/><!-- b -->",
       false, 0, -1, "a.am"},
      {"text after the root", "<macro name='x'></macro>junk", false, 0, -1, "a.am"},
      {"empty", "", false, 0, -1, "a.am"},
      {"deep", "<macro name='x'>" + deep, false, 0, -1, "a.am"},
      {"cased type", "<macro name='x'><action type='Command' name='A'><action type='input'/></action>"
                     "<action type='INPUT'/><action type='input' mode='1'/></macro>", true, 1, -1, "line 1"},
      {"bad base64", "<macro name='x'><action type='input' result='!!!!'/></macro>", true, 1, -1, "line 1"},
      {"short base64", "<macro name='x'><action type='input' result='AAATkT/w'/></macro>", true, 1, -1, "line 1"},
      {"point without data",
       "<macro name='x'><action type='selection' mode='2'><interaction mode='2'><point/><point data='" + point +
           "'/><point data='AAAT'/></interaction></action></macro>",
       true, 1, 1, "without \"data\""},
      {"bad property value", "<macro name='x'><action type='property' name='Color' value='AAAABg==' tag=''/></macro>",
       true, 1, -1, "line 1"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.am"));
  for (const Case& c : cases) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    const CFxActionMacroImplPtr macro = CFxActionMacroImpl::Create();
    QString error;
    QStringList skipped;
    EXPECT_EQ(macro->ReadMacroFile(CFxString(path), &error, &skipped), c.read) << c.what;
    EXPECT_EQ(int(macro->GetActionCount()), c.actions) << c.what;
    // Start-up, which reads only the name, refuses the same files, saying why and where.
    QString name, nameError;
    // The reader that takes just the name must agree with the full one about which files are
    // acceptable. It therefore cannot stop at the root's name, since several of these files break
    // after it.
    EXPECT_EQ(CFxActionMacroImpl::ReadMacroName(path, &name, &nameError), c.read) << c.what;
    if (!c.read)
      EXPECT_TRUE(nameError.contains(QString::fromUtf8(c.noted))) << c.what << ": " << nameError.toStdString();
    // Notes are looked at for a file that was taken and the error for one that was refused, so one
    // column of the table serves both.
    const QString said = c.read ? skipped.join(QLatin1Char('\n')) : error;
    EXPECT_TRUE(said.contains(QString::fromUtf8(c.noted))) << c.what << ": " << said.toStdString();
    if (c.points >= 0) {
      const auto* selection = dynamic_cast<const CFxUserSelection*>(macro->GetAction(0));
      ASSERT_NE(selection, nullptr) << c.what;
      ASSERT_EQ(selection->GetStepCount(), 1u) << c.what;
      // Of the three points in that case, the first has no data and the last is too short for a
      // point, which leaves one. The step itself remains.
      EXPECT_EQ(int(selection->GetStepPoints(0).size()), c.points) << c.what;
    }
  }
}

// A file cut short is refused when start-up reads its name, saying where it ends: the line and
// column after its last character (characters, not bytes, of a UTF-8 file).
TEST(MacroFile, AFileCutShortIsRefusedWithWhereItEnds)
{
  const struct
  {
    QByteArray bytes;
    const char* place;
  } cases[] = {
    {"<macro name='x'><action type='command' name='LINE'/>", "line 1, column 53"},
    {"<macro name='x'>\n<action type='command' name='LINE'/>\n", "line 3, column 1"},
    {"<macro name='\xc3\xa9t\xc3\xa9'>\r\n  <action type='command' name='L", "line 2, column 33"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cut.am"));
  for (const auto& c : cases) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    QString name, error;
    EXPECT_FALSE(CFxActionMacroImpl::ReadMacroName(path, &name, &error)) << c.place;
    // The message has to hold three things at once: what is wrong, which file it is and where it
    // ends.
    EXPECT_TRUE(error.contains(QStringLiteral("cut short")) && error.contains(QStringLiteral("cut.am")) &&
                error.contains(QLatin1String(c.place)))
        << error.toStdString();
  }
}

TEST(MacroFile, FailedWritesSaySoAndLeaveWhatWasThere)
{
  QTemporaryDir dir;
  const CFxActionMacroImplPtr macro = SampleMacro();
  QString error;
  // The folder cannot be made: a file stands where it would be.
  const QString blocker = dir.filePath(QStringLiteral("file"));
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("keep");
  f.close();
  // The path runs through the blocker as if it were a folder, so the folder cannot be made. The
  // write must fail there and leave the blocker's bytes alone.
  EXPECT_FALSE(macro->WriteMacroFile(CFxString(blocker + QStringLiteral("/BOXY.am")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("file"))) << error.toStdString();
  EXPECT_EQ(Read(blocker), QByteArray("keep"));
  // The file's place is taken by a folder.
  const QString folder = dir.filePath(QStringLiteral("BOXY.am"));
  // The inner folder keeps BOXY.am from being empty, so making room for the file would mean
  // removing something that is not the macro's. The last check makes sure that this did not
  // happen.
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
  // The message of the first failure is cleared, or the check below would pass even if the second
  // failure said nothing.
  error.clear();
  EXPECT_FALSE(macro->WriteMacroFile(CFxString(folder), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inner")).isDir());
}
