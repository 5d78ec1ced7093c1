<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
