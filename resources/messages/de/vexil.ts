<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CFxCOMModule</name>
    <message>
        <source>This build has no automation server; there is nothing to register or unregister.</source>
        <translation>Diese Ausgabe hat keinen Automatisierungsserver; es gibt nichts zu registrieren oder abzumelden.</translation>
    </message>
</context>
<context>
    <name>CFxStartupSwitches</name>
    <message>
        <source>Cannot find script %1</source>
        <translation>Skript %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot find drawing %1.</source>
        <translation>Zeichnung %1 nicht gefunden.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CFxSystemServicesImpl</name>
    <message>
        <source>Alert</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>CFxCommandParser</name>
    <message>
        <source>Unrecognized command</source>
        <translation>Unbekannter Befehl</translation>
    </message>
    <message>
        <source>Press %1 for help.</source>
        <translation>Drücken Sie %1, um Hilfe zu erhalten.</translation>
    </message>
</context>
</TS>
