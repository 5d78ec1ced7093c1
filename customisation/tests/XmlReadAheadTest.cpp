// Customisation files read ahead on a worker thread: the reader gets the same document as its
// own read would give, a file changed after the read-ahead is read again, and a faulty file is
// still refused with its fault.
#include "model/CFxUIXmlFile.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString RootName(const QDomDocument& doc) { return doc.documentElement().attribute(QStringLiteral("name")); }

} // namespace

TEST(XmlReadAhead, TheReaderGetsTheFileAsItIsNow)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath(QStringLiteral("a.xml"));
  const QString b = dir.filePath(QStringLiteral("b.xml"));
  WriteAll(a, "<group name=\"first\"/>");
  WriteAll(b, "<group name=\"second\"/>");

  CFxUIXmlFile::Prefetch({ a, b });
  QDomDocument doc;
  QString error;
  // b is read after a: once b is there, a was read ahead too.
  ASSERT_TRUE(CFxUIXmlFile::Read(b, doc, error)) << error.toStdString();
  EXPECT_EQ(RootName(doc), QStringLiteral("second"));
  // a changes after the worker read it: the reader gets the new text, not the old document.
  WriteAll(a, "<group name=\"changed after the read-ahead\"/>");
  ASSERT_TRUE(CFxUIXmlFile::Read(a, doc, error)) << error.toStdString();
  EXPECT_EQ(RootName(doc), QStringLiteral("changed after the read-ahead"));
  CFxUIXmlFile::DropPrefetched();
}

TEST(XmlReadAhead, AFaultyFileIsRefusedWithItsFault)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bad = dir.filePath(QStringLiteral("bad.xml"));
  WriteAll(bad, "<group name=\"x\"><menu></group>");
  QDomDocument doc;
  QString direct;
  ASSERT_FALSE(CFxUIXmlFile::Read(bad, doc, direct));

  CFxUIXmlFile::Prefetch({ bad, dir.filePath(QStringLiteral("missing.xml")) });
  QString ahead;
  EXPECT_FALSE(CFxUIXmlFile::Read(bad, doc, ahead));
  EXPECT_EQ(ahead, direct);
  EXPECT_FALSE(ahead.isEmpty());
  CFxUIXmlFile::DropPrefetched();
}

TEST(XmlReadAhead, WhatNobodyAskedForIsDropped)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath(QStringLiteral("a.xml"));
  WriteAll(a, "<group name=\"old\"/>");
  CFxUIXmlFile::Prefetch({ a });
  CFxUIXmlFile::DropPrefetched();
  // Same size and, on a coarse clock, the same time: only the drop keeps the old document out.
  WriteAll(a, "<group name=\"new\"/>");
  QDomDocument doc;
  QString error;
  ASSERT_TRUE(CFxUIXmlFile::Read(a, doc, error)) << error.toStdString();
  EXPECT_EQ(RootName(doc), QStringLiteral("new"));
}
