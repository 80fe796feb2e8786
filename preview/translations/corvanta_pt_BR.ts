<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ReportFileCheck</name>
    <message>
        <source>Cannot open the report %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFindBar</name>
    <message>
        <source>Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous hit (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next hit (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the find bar (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TGoToPageDialog</name>
    <message>
        <source>Go to page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page number (1 to %1):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPageTextTools</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all on this page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy page as image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TQRStandardPreview</name>
    <message>
        <source>%1 is the report shown; an export cannot replace it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
