<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>printer::PdfExportFilter</name>
    <message>
        <source>Cannot export page %1 to %2: %3</source>
        <translation>Não foi possível exportar a página %1 para %2: %3</translation>
    </message>
    <message>
        <source>Cannot write file %1 (%2)</source>
        <translation>Não foi possível gravar o arquivo %1 (%2)</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>Arquivo PDF</translation>
    </message>
</context>
<context>
    <name>printer::TQRPrinter</name>
    <message>
        <source>Nothing to print: the report has no pages</source>
        <translation>Nada a imprimir: o relatório não tem páginas</translation>
    </message>
    <message>
        <source>Nothing to print: the report has no page in the range %1 (it has %2)</source>
        <translation>Nada a imprimir: o relatório não tem página no intervalo %1 (ele tem %2)</translation>
    </message>
    <message>
        <source>Cannot print: %1</source>
        <translation>Não foi possível imprimir: %1</translation>
    </message>
    <message>
        <source>Cannot print on %1: %2</source>
        <translation>Não foi possível imprimir em %1: %2</translation>
    </message>
</context>
</TS>
