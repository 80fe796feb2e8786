<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>platform::Messages</name>
    <message>
        <source>Cannot write file %s</source>
        <translation>Não foi possível gravar o arquivo %s</translation>
    </message>
    <message>
        <source>Cannot write temporary file %s</source>
        <translation>Não foi possível gravar o arquivo temporário %s</translation>
    </message>
    <message>
        <source>Page %s is missing or damaged</source>
        <translation>A página %s está faltando ou danificada</translation>
    </message>
    <message>
        <source>No page stream is attached</source>
        <translation>Nenhum fluxo de páginas está anexado</translation>
    </message>
    <message>
        <source>Report file %s is damaged: its header gives a negative page count (%s)</source>
        <translation>O arquivo de relatório %s está danificado: seu cabeçalho indica um número negativo de páginas (%s)</translation>
    </message>
</context>
</TS>
