<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CFxPropertiesWindow</name>
    <message>
        <source>Properties window</source>
        <translation>Eigenschaftenfenster</translation>
    </message>
    <message>
        <source>Smart Select</source>
        <translation>Intelligente Auswahl</translation>
    </message>
    <message>
        <source>Select Entities</source>
        <translation>Objekte wählen</translation>
    </message>
    <message>
        <source>Add to current Selection Set</source>
        <translation>Zum aktuellen Auswahlsatz hinzufügen</translation>
    </message>
    <message>
        <source>Replace current Selection Set</source>
        <translation>Aktuellen Auswahlsatz ersetzen</translation>
    </message>
</context>
</TS>
