<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TCloseButton</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TJumpTrackBox</name>
    <message>
        <source>Slide to a number (Alt+Down)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the slider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slide to a number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
