<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>The translation file %1 can not be loaded</source>
        <translation>Le fichier de traduction %1 ne peut pas être chargé</translation>
    </message>
    <message>
        <source>Unable to deserialize signal argument of type &apos;%1&apos;. Could not emit signal &apos;%2&apos;</source>
        <translation>Impossible de désérialiser l&apos;argument de signal de type &apos;%1&apos;. Le signal &apos;%2&apos; n&apos;a pas pu être émis</translation>
    </message>
</context>
</TS>
