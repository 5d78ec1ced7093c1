<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
</TS>
