<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MenuLoadCommands</name>
    <message>
        <source>Customisation file to load:</source>
        <translation>Zu ladende Anpassungsdatei:</translation>
    </message>
    <message>
        <source>Customisation group to unload:</source>
        <translation>Zu entfernende Anpassungsgruppe:</translation>
    </message>
    <message>
        <source>Load Customisation</source>
        <translation>Anpassung laden</translation>
    </message>
</context>
</TS>
