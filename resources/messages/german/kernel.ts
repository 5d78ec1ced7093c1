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
    <name>CFxSystemServicesImpl</name>
    <message>
        <source>Alert</source>
        <translation>Hinweis</translation>
    </message>
</context>
</TS>
