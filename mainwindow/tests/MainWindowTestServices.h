#pragma once
// A service object for the window tests: it records every command chain sent (as text: "^C" for
// a cancel, the text of strings, "L:" longs, "P:" points) and hands out a document manager of
// fake documents.
#include "CFxSystemServicesFake.h"
#include "CFxUI.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxInputPointManager.h"

#include <functional>
#include "CFxInputPointManagerImpl.h"

#include "OdGePoint3d.h"
#include "OdResBuf.h"

#include <QStringList>
#include <algorithm>
#include <vector>

// An input point manager as the input engine is one: the render library's shared input state,
// given out through the kernel's interface.
class FakeInput : public CFxInputPointManagerImpl
{
};

class FakeDocument : public CFxDocument
{
public:
    explicit FakeDocument(unsigned short number = 0) { SetFxNumber(number); }
    CFxDatabase* GetFxDatabase() override { return nullptr; }
    CFxInputPointManager* GetInputPointManager() override { return input; }
    CFxInputPointManager* input = nullptr;
    QWidget* GetDocumentWindow() override { return window; }
    QWidget* GetViewWidget() override { return nullptr; }
    bool IsAlive() const override { return alive; }
    CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return device; }
    CFxDisplayDeviceImpl* device = nullptr;
    bool IsCommandActive() override { return !idle; }
    // Up and Down: the values the histories give, in the order asked, and which way each
    // asked (true: previous). A document without a drawing recalls nothing.
    bool RecallInput(bool previous, CFxString& text) override
    {
        if (!hasDrawing)
            return false;
        recallDirections.append(previous);
        text = recallValues.isEmpty() ? QString() : recallValues.takeFirst();
        return true;
    }
    CFxScriptEngine* GetScriptEngine() override { return script; }
    QWidget* window = nullptr;
    CFxScriptEngine* script = nullptr;
    bool alive = true;
    bool idle = true;
    bool hasDrawing = false;
    QStringList recallValues;
    QList<bool> recallDirections;
};

class FakeDocumentManager : public CFxDocumentManager
{
public:
    std::vector<CFxDocument*> documents;
    CFxDocument* active = nullptr;
    std::vector<CFxDocument*> closed;
    std::vector<CFxDocumentManagerReactor*> reactors;

    CFxDocument* GetActiveDocument() override { return active; }
    unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(documents.size()); }
    CFxDocument* GetDocument(unsigned short i) override { return i < documents.size() ? documents[i] : nullptr; }
    void CloseDocument(CFxDocument* d) override
    {
        closed.push_back(d);
        documents.erase(std::remove(documents.begin(), documents.end(), d), documents.end());
    }
    // Drawings asked to open, in order; none opens.
    QStringList opened;
    // The open-request records of those drawings, in the same order.
    std::vector<CFxDocumentRequest> requests;
    using CFxDocumentManager::OpenDocument;
    CFxDocument* OpenDocument(const CFxString& fileName, const OdCodePageId*, const CFxDocumentRequest& request,
                              const OdString&) override
    {
        opened << fileName.toQString();
        requests.push_back(request);
        return nullptr;
    }
    // New drawings asked for (their templates), in order; none is made.
    QStringList made;
    using CFxDocumentManager::NewDocument;
    CFxDocument* NewDocument(const CFxString& templateFile, int, const OdString&, const CFxString&) override
    {
        made << templateFile.toQString();
        return nullptr;
    }
    void AddReactor(CFxDocumentManagerReactor* r) override { reactors.push_back(r); }
    void RemoveReactor(CFxDocumentManagerReactor* r) override
    {
        reactors.erase(std::remove(reactors.begin(), reactors.end(), r), reactors.end());
    }
};

class MainWindowTestServices : public CFxSystemServicesFake
{
public:
    FakeDocumentManager documents;
    // One entry per chain sent: its items joined by "|".
    QStringList sent;
    // Run with each text or chain sent (as recorded in sent), as the command it names would.
    std::function<void(const QString&)> onSend;
    // The user-input flag of each chain sent.
    QList<bool> userInput;
    // Whether each chain kept blanks inside its values.
    QList<bool> ignoreWhiteSpace;

    MainWindowTestServices() { SetFxSystemServices(this); }
    ~MainWindowTestServices() override { SetFxSystemServices(nullptr); }

    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    // The customisation manager, when a test gives one.
    CFxUI* ui = nullptr;
    CFxUI* GetUI() override { return ui; }
    // Every file is found where it is named.
    CFxString FindSupportFile(const CFxString& fileName, bool, OdRxObject*, int) override { return fileName; }
    // Texts sent through the command-string entry, menu macros as "macro:" and the text.
    using CFxSystemServicesFake::SendCommandString;
    OdResBufPtr SendCommandString(bool typedInput, const CFxString& text, const CFxExpressionParserData*) override
    {
        sent << (typedInput ? QString() : QStringLiteral("macro:")) + text.toQString();
        userInput << typedInput;
        if (onSend)
            onSend(text.toQString());
        return OdResBufPtr();
    }
    OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override
    {
        QStringList items;
        for (OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
            switch (rb->restype()) {
            case -5002: items << QStringLiteral("^C"); break;
            case OdResBuf::kRtNone: break;
            case OdResBuf::kRtInt32: items << QStringLiteral("L:%1").arg(rb->getInt32()); break;
            case OdResBuf::kRtPoint3d: {
                const OdGePoint3d p = rb->getPoint3d();
                items << QStringLiteral("P:%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
                break;
            }
            default: items << rb->getString().toQString(); break;
            }
        }
        sent << items.join(QLatin1Char('|'));
        userInput << (options && options->m_bUserInput);
        ignoreWhiteSpace << (options && options->m_bIgnoreWhiteSpace);
        if (onSend)
            onSend(sent.last());
        return OdResBufPtr();
    }
};
