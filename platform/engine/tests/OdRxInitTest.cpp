/*
 * Checks the engine's counted start-up, its dictionaries and system variables, the error classes
 * and the assert handler. The tests need an engine that was initialised with services() before
 * they start. They work on state the whole process shares, so a test that adds a system variable
 * or swaps the assert handler undoes it before it ends.
 */
#include <gtest/gtest.h>
#include "EngineTestEnvironment.h"
#include "OdEdException.h"
#include "OdEditor.h"
#include "OdError.h"
#include "OdErrorContext.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

#include <QStringList>

namespace {
// Ignores the database, which is why the test may pass a null one.
OdResBufPtr getOrtho(const OdDbDatabase*) { return OdResBuf::newRb(5003, OdInt16(1)); }
// Counts from program start and is not reset; the test expects exactly 1, so setOrtho must not be
// called before it.
int g_setCalls = 0;
void setOrtho(OdDbDatabase*, const OdResBuf*) { ++g_setCalls; }
} // namespace

TEST(OdRxInitTest, InitialisationIsCounted)
{
  ASSERT_TRUE(odIsInitialized());
  // One more initialise and one uninitialise cancel out, so the engine must still be up with the
  // same services, editor and class dictionary.
  odInitialize(&services()); // a second user
  odUninitialize();
  EXPECT_TRUE(odIsInitialized());
  EXPECT_EQ(odSystemServices(), &services());
  EXPECT_NE(odedEditor(), nullptr);
  EXPECT_NE(odrxClassDictionary()->getAt(OdString(u"OdRxObject")).get(), nullptr);
}

TEST(OdRxInitTest, DictionaryPutGetRemoveAndIterate)
{
  OdRxDictionaryPtr d = odrxCreateRxDictionary();
  OdResBufPtr a = OdResBuf::newRb(5005, OdString(u"a"));
  OdResBufPtr b = OdResBuf::newRb(5005, OdString(u"b"));
  EXPECT_TRUE(d->putAt(OdString(u"Zeta"), a.get()).isNull());
  EXPECT_TRUE(d->putAt(OdString(u"Alpha"), b.get()).isNull());
  // Putting under an existing key swaps the value and keeps the count at 2, whereas the two puts
  // above returned null because their keys were new.
  EXPECT_EQ(d->putAt(OdString(u"Zeta"), b.get()).get(), a.get()); // returns what it replaced
  EXPECT_EQ(d->numEntries(), 2u);
  EXPECT_FALSE(d->has(OdString(u"zeta"))); // case-sensitive
  QStringList keys;
  // Keys arrive sorted, Alpha before Zeta, although Zeta was put first. Each entry is removed
  // while the iterator stands on it, and next() must still reach the following one.
  for (OdRxDictionaryIteratorPtr it = d->newIterator(); !it->done(); it->next()) {
    keys << it->getKey().qstr();
    d->remove(it->getKey()); // changing the dictionary while walking it is allowed
  }
  EXPECT_EQ(keys, QStringList({ "Alpha", "Zeta" }));
  EXPECT_EQ(d->numEntries(), 0u);
  EXPECT_TRUE(d->remove(OdString(u"Alpha")).isNull());
}

TEST(OdRxInitTest, SystemVariableDictionaryIgnoresCase)
{
  OdSysVarInfoPtr info = odFindOrCreateSysVarInfo(OdString(u"VXTESTVAR"));
  info->setGetFunc(&getOrtho);
  // One entry answers every spelling, and asking to create it under another spelling returns the
  // same object, unlike the plain dictionary above.
  EXPECT_EQ(odSysVarInfo(OdString(u"vxtestvar")).get(), info.get());
  EXPECT_EQ(odFindOrCreateSysVarInfo(OdString(u"VxTestVar")).get(), info.get());
  EXPECT_EQ(info->getValue(nullptr)->getInt16(), 1);
  // no set function: read-only
  EXPECT_TRUE(info->isReadOnly());
  try {
    info->setValue(nullptr, OdResBuf::newRb(5003, OdInt16(0)).get());
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eIsWriteProtected);
  }
  info->setSetFunc(&setOrtho);
  info->setValue(nullptr, OdResBuf::newRb(5003, OdInt16(0)).get());
  EXPECT_EQ(g_setCalls, 1);
  // The flag wins over the set function: one is installed now, and writing is still refused.
  info->setReadOnly(true);
  EXPECT_THROW(info->setValue(nullptr, nullptr), OdError);
  odSysVarDictionary()->remove(OdString(u"VXTESTVAR"));
  EXPECT_TRUE(odSysVarInfo(OdString(u"VXTESTVAR")).isNull());
  EXPECT_TRUE(odSysVarInfo(OdString(u"vxtestvar")).isNull()) << "a name found before is asked again";
  // A variable made again under a name looked up before (and not found) is found, and the new
  // entry, not the old, answers every spelling of the name.
  OdSysVarInfoPtr again = odFindOrCreateSysVarInfo(OdString(u"VXTESTVAR"));
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(odSysVarInfo(OdString(u"VXTESTVAR")).get(), again.get());
  EXPECT_EQ(odSysVarInfo(OdString(u"vxtestvar")).get(), again.get());
  // Takes the variable out of the shared dictionary again, and the lookup after it must not return
  // a remembered entry.
  odSysVarDictionary()->remove(OdString(u"VXTESTVAR"));
  EXPECT_TRUE(odSysVarInfo(OdString(u"VxTestVar")).isNull());
}

TEST(OdRxInitTest, ErrorsDescribeThemselves)
{
  // through the system services' message table
  EXPECT_EQ(OdError(eKeyNotFound).description(), OdString(u"[Key Not Found]"));
  // An error made from text alone has no code of its own and reports eExtendedError.
  EXPECT_EQ(OdError(OdString(u"own text")).code(), eExtendedError);
  EXPECT_EQ(OdError(OdString(u"own text")).description(), OdString(u"own text"));
  OdError_InvalidSysvarValue sv(OdString(u"DxfTextAdjustAlignment"));
  EXPECT_EQ(sv.name(), OdString(u"DxfTextAdjustAlignment"));
  EXPECT_TRUE(sv.description().qstr().contains(QStringLiteral("DxfTextAdjustAlignment")));
  EXPECT_EQ(OdError_InvalidIndex().code(), eInvalidIndex);
  // copies share the context
  OdError a(eWasErased);
  OdError b = a;
  EXPECT_EQ(b.context(), a.context());
  EXPECT_EQ(b.code(), eWasErased);
  EXPECT_STREQ(odResultName(eDwgNeedsRecovery), "eDwgNeedsRecovery");
  // The numbers themselves matter: the registration tests for run-time classes compare with plain
  // 254 and 313.
  EXPECT_EQ(int(eDwgNeedsRecovery), 169);
  EXPECT_EQ(int(eNotInitializedYet), 254);
  EXPECT_EQ(int(eExtendedError), 313);
}

TEST(OdRxInitTest, ApplicationErrorContextCarriesNumberAndApplication)
{
  OdRxObjectImpl<OdTxErrorContext>* ctx = new OdRxObjectImpl<OdTxErrorContext>();
  ctx->initTx(1, OdString(u"PdfModule"));
  OdError e(ctx);
  // The error has taken its own reference, so giving up the one from creation leaves e as the only
  // owner. Without this call the context would never be freed.
  ctx->release();
  EXPECT_EQ(e.code(), eTxError);
  // The context comes back as its base type; the assignment is a checked cast down to
  // OdTxErrorContext.
  OdSmartPtr<OdTxErrorContext> tx = OdRxObjectPtr(e.context());
  EXPECT_EQ(tx->number(), 1);
  EXPECT_EQ(tx->appName(), OdString(u"PdfModule"));
}

TEST(OdRxInitTest, InputExceptionsAreErrorsWithTheirDetails)
{
  try {
    // The cancel handler stands first, so it would catch the keyword exception if that class were
    // derived from OdEdCancel.
    throw OdEdKeyword(2, OdString(u"Close"));
  } catch (const OdEdCancel&) {
    FAIL();
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 2);
    EXPECT_EQ(k.keyword(), OdString(u"Close"));
  }
  bool caught = false;
  try {
    throw OdEdCancel();
  } catch (const OdError&) {
    caught = true;
  }
  EXPECT_TRUE(caught);
}

TEST(OdRxInitTest, AssertHandlerIsSwapped)
{
  // calls is static so that the lambda can count in it without a capture, which lets the lambda
  // convert to a plain function pointer.
  static int calls = 0;
  OdAssertFuncPtr previous = odSetAssertFunc([](const char*, const char*, int) { ++calls; });
  ODA_ASSERT(1 == 2);
  ODA_ASSERT(1 == 1);
  EXPECT_EQ(calls, 1);
  odSetAssertFunc(nullptr);
  ODA_ASSERT(false); // no handler: nothing happens
  // Setting a handler returns the one before it: null here proves that the handler had been
  // cleared, and the same call restores the original.
  EXPECT_EQ(odSetAssertFunc(previous), nullptr);
}
