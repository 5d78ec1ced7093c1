#pragma once
// The program's own event types. They are posted to the main window, which runs the work
// they stand for outside the call that asked for it.
enum CFxCustomEventType {
    // Input events of a document (the event names the document); the main window hands those
    // that no waiting prompt took to the document's input point manager.
    EVENT_ORTHOMODE_CHANGED = 1257,
    EVENT_INPUT_FIRST = 1260,
    EVENT_RESUME_PARSING = 1264,
    EVENT_INPUT_BEGINS = 1265,
    EVENT_INPUT_ENDS = 1266,
    EVENT_INPUT_LAST = 1266,
    EVENT_INPUT_OTHER = 1270,
    // Plain events without a document.
    EVENT_RUN_POSTED_COMMAND = 1267,
    EVENT_AUTO_UPDATE = 1269,
    EVENT_DOCK_LIMITS = 1273,
    EVENT_DOCK_REPAINT = 1274,
    EVENT_STARTUP_DOCUMENT = 1279,
    // Events with a document or a payload.
    EVENT_OPEN_FROM_INSTANCE = 1278,
    EVENT_OPEN_FILES = 1280,
    EVENT_CLOSE_DOCUMENT = 1283,
    EVENT_EXIT_REQUEST = 5380,
};
