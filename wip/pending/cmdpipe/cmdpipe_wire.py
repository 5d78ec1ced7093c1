import re
root='/work/wt/cmdpipe/'
def edit(p, old, new, count=1):
    s=open(root+p).read()
    if old not in s:
        raise SystemExit('missing in '+p+': '+old[:60])
    s=s.replace(old,new,count)
    open(root+p,'w').write(s)

# Submission runs through the command-string entry.
edit('app/CFxCommandSubmission.h', """  // With the least input parser, until command processing provides the real one: the text
  // of the chain's first string runs as a command; QUIT ends the program, every other
  // command is reported as unknown.
  explicit CFxCommandSubmission(CFxSystemServices& services);""", """  // With command processing's entry (CFxCommandStringEntry) as the parser: typed input runs
  // in the command parser, menu macros in the menu-macro parser.
  explicit CFxCommandSubmission(CFxSystemServices& services);""")
s=open(root+'app/CFxCommandSubmission.cpp').read()
start=s.index('CFxCommandSubmission::CFxCommandSubmission(CFxSystemServices& services)')
end=s.index('CFxDocument* CFxCommandSubmission::ActiveDocument()')
s=s[:start]+'''CFxCommandSubmission::CFxCommandSubmission(CFxSystemServices& services)
    : m_services(services)
{
  m_parser = [](int kind, CFxDocument* document, const Options& options, const OdResBufPtr& chain) {
    return CFxCommandStringEntry::StartCommandParser(kind == kTypedInput, document, &options, chain);
  };
}

'''+s[end:]
s=s.replace('#include "CFxCommandSubmission.h"\n','#include "CFxCommandSubmission.h"\n\n#include "CFxCommandStringEntry.h"\n',1)
open(root+'app/CFxCommandSubmission.cpp','w').write(s)

# The start-up script comes from the application's switches, once.
edit('app/CFxApplication.cpp', '#include "CFxApplication.h"\n', '#include "CFxApplication.h"\n\n#include "RunStartupScript.h"\n')
edit('app/CFxApplication.cpp', """    m_services.Initialize(extendedApi, mfcBridge, lisp);
""", """    m_services.Initialize(extendedApi, mfcBridge, lisp);
    // The script of the "b" or "m" switch runs once, in the first document that starts.
    SetStartupScriptSource([this] {
        CFxString& script = m_switches.GetScript();
        const CFxString path = script;
        script = CFxString();
        return path;
    });
""")
edit('app/CFxApplication.cpp', """    m_services.Uninitialize();
""", """    SetStartupScriptSource({});
    m_services.Uninitialize();
""")
# Output is suppressed by the parser that runs in the document, wherever the document keeps it.
edit('app/CFxCommandOutput.cpp', """  CFxInputPointManager* input = document->GetInputPointManager();
  CFxParameterParser* parser = input ? input->GetParameterParser() : nullptr;
  return parser && parser->IsCommandOutputSuppressed();""", """  CFxParameterParser* parser = nullptr;
  if (CFxCommandContext* context = CFxCommandContext::Of(document))
    parser = context->GetParameterParser();
  if (!parser)
    if (CFxInputPointManager* input = document->GetInputPointManager())
      parser = input->GetParameterParser();
  return parser && parser->IsCommandOutputSuppressed();""")
edit('app/CFxCommandOutput.cpp', '#include "CFxCommandOutput.h"\n', '#include "CFxCommandOutput.h"\n\n#include "CFxCommandContext.h"\n#include "CFxExpressionParser.h"\n')
s=open(root+'app/tests/CFxCommandSubmissionTest.cpp').read()
a=s.index('TEST(LeastParser, QuitEndsTheProgramAndOtherCommandsAreReportedUnknown)')
b=s.index('} // namespace', a)
s=s[:a]+s[b:]
s=s.replace('posting through the queue, and the least parser.','and posting through the queue.')
open(root+'app/tests/CFxCommandSubmissionTest.cpp','w').write(s)
