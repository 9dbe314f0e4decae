<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Cpn::CpnDialogHandler</name>
    <message>
        <source>Source was deleted. Operation aborted.</source>
        <translation>La source a été supprimée. Opération annulée.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>Cpn::SpoilerWidget</name>
    <message>
        <source>Show advanced properties</source>
        <translation>Afficher les propriétés avancées</translation>
    </message>
</context>
<context>
    <name>Cpn::ToolBar</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>Cpn::ZoomSliderWidget</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>kB</source>
        <translation>ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
</context>
</TS>
