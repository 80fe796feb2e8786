<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ExportProgress</name>
    <message>
        <source>Exporting %1…</source>
        <translation>Exportando %1…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Cancelando…</translation>
    </message>
</context>
<context>
    <name>ReportFileCheck</name>
    <message>
        <source>Cannot open the report %1: %2</source>
        <translation>Não foi possível abrir o relatório %1: %2</translation>
    </message>
</context>
<context>
    <name>preview::DocumentPropertiesDialog</name>
    <message>
        <source>landscape</source>
        <translation>paisagem</translation>
    </message>
    <message>
        <source>portrait</source>
        <translation>retrato</translation>
    </message>
    <message>
        <source>not recorded</source>
        <translation>não registrada</translation>
    </message>
    <message>
        <source>Document properties</source>
        <translation>Propriedades do documento</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Arquivo:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamanho:</translation>
    </message>
    <message>
        <source>Pages:</source>
        <translation>Páginas:</translation>
    </message>
    <message>
        <source>Page sizes:</source>
        <translation>Tamanhos das páginas:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Criado em:</translation>
    </message>
    <message>
        <source>Pages stored:</source>
        <translation>Páginas gravadas:</translation>
    </message>
    <message>
        <source>Header:</source>
        <translation>Cabeçalho:</translation>
    </message>
    <message>
        <source>measuring the pages…</source>
        <translation>medindo as páginas…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>não foi possível ler o arquivo</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1: pages %2</source>
        <translation>%1: páginas %2</translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) could not be read</source>
        <translation>
            <numerusform>%n página não pôde ser lida</numerusform>
            <numerusform>%n páginas não puderam ser lidas</numerusform>
        </translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>comprimidas</translation>
    </message>
    <message>
        <source>not compressed</source>
        <translation>sem compressão</translation>
    </message>
    <message>
        <source>%1 bytes (older layout)</source>
        <translation>%1 bytes (formato antigo)</translation>
    </message>
</context>
<context>
    <name>preview::FindBar</name>
    <message>
        <source>Find:</source>
        <translation>Localizar:</translation>
    </message>
    <message>
        <source>Previous hit (Shift+F3)</source>
        <translation>Ocorrência anterior (Shift+F3)</translation>
    </message>
    <message>
        <source>Next hit (F3)</source>
        <translation>Próxima ocorrência (F3)</translation>
    </message>
    <message>
        <source>Close the find bar (Esc)</source>
        <translation>Fechar a barra de localização (Esc)</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>Procurando…</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Não encontrado</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>preview::GoToPageDialog</name>
    <message>
        <source>Go to page</source>
        <translation>Ir para a página</translation>
    </message>
    <message>
        <source>Page number (1 to %1):</source>
        <translation>Número da página (1 a %1):</translation>
    </message>
</context>
<context>
    <name>preview::PageTextCommands</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select all on this page</source>
        <translation>Selecionar tudo nesta página</translation>
    </message>
    <message>
        <source>Copy page as image</source>
        <translation>Copiar página como imagem</translation>
    </message>
</context>
<context>
    <name>preview::PageZoomFields</name>
    <message>
        <source>Page</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>Page shown; type a number and press Enter</source>
        <translation>Página exibida; digite um número e tecle Enter</translation>
    </message>
    <message>
        <source>Zoom in per cent; type a value and press Enter</source>
        <translation>Zoom em porcentagem; digite um valor e tecle Enter</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>de %1</translation>
    </message>
</context>
<context>
    <name>preview::ReportFileTools</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Recarregar</translation>
    </message>
    <message>
        <source>Keep the report as it is shown</source>
        <translation>Manter o relatório como está exibido</translation>
    </message>
    <message>
        <source>Document properties…</source>
        <translation>Propriedades do documento…</translation>
    </message>
    <message>
        <source>The report %1 has changed on disk.</source>
        <translation>O relatório %1 foi alterado no disco.</translation>
    </message>
    <message>
        <source>The report %1 is no longer on disk.</source>
        <translation>O relatório %1 não está mais no disco.</translation>
    </message>
</context>
<context>
    <name>preview::TQRPreviewImage</name>
    <message>
        <source>Drawing the page…</source>
        <translation>Desenhando a página…</translation>
    </message>
</context>
<context>
    <name>preview::TQRStandardPreview</name>
    <message>
        <source>%1 is the report shown; an export cannot replace it.</source>
        <translation>%1 é o relatório exibido; uma exportação não pode substituí-lo.</translation>
    </message>
</context>
</TS>
