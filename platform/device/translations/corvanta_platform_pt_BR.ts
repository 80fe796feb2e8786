<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>platform::CupsJob</name>
    <message>
        <source>Cannot create the print job&apos;s spool file</source>
        <translation>Não foi possível criar o arquivo de spool do trabalho de impressão</translation>
    </message>
    <message>
        <source>Printer is not ready</source>
        <translation>A impressora não está pronta</translation>
    </message>
    <message>
        <source>Printer cannot start a new page</source>
        <translation>A impressora não consegue iniciar uma nova página</translation>
    </message>
    <message>
        <source>Cannot write file %1 (%2)</source>
        <translation>Não foi possível gravar o arquivo %1 (%2)</translation>
    </message>
</context>
<context>
    <name>platform::CupsServer</name>
    <message>
        <source>the print spooler (%1) %2</source>
        <translation>o spooler de impressão (%1) %2</translation>
    </message>
    <message>
        <source>does not answer (no reply within %1 s)</source>
        <translation>não responde (sem resposta em %1 s)</translation>
    </message>
    <message>
        <source>is not running</source>
        <translation>não está em execução</translation>
    </message>
    <message>
        <source>%1 while %2</source>
        <translation>%1 enquanto %2</translation>
    </message>
    <message>
        <source>stopped answering while %1</source>
        <translation>parou de responder enquanto %1</translation>
    </message>
    <message>
        <source>refused %1: %2</source>
        <translation>recusou %1: %2</translation>
    </message>
    <message>
        <source>to list the printers</source>
        <translation>listar as impressoras</translation>
    </message>
    <message>
        <source>listing the printers</source>
        <translation>listava as impressoras</translation>
    </message>
    <message>
        <source>to name the default printer</source>
        <translation>indicar a impressora padrão</translation>
    </message>
    <message>
        <source>naming the default printer</source>
        <translation>indicava a impressora padrão</translation>
    </message>
    <message>
        <source>has no printer named &quot;%1&quot;</source>
        <translation>não tem impressora chamada &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the job for printer %1</source>
        <translation>o trabalho para a impressora %1</translation>
    </message>
    <message>
        <source>the job for printer %1 was sent; the job was not queued</source>
        <translation>o trabalho para a impressora %1 era enviado; o trabalho não entrou na fila</translation>
    </message>
</context>
<context>
    <name>platform::TPrinter</name>
    <message>
        <source>Printer selected is not valid</source>
        <translation>A impressora selecionada não é válida</translation>
    </message>
    <message>
        <source>Printer index out of range</source>
        <translation>Índice de impressora fora do intervalo</translation>
    </message>
    <message>
        <source>There is no default printer currently selected</source>
        <translation>Não há impressora padrão selecionada no momento</translation>
    </message>
    <message>
        <source>Printing in progress</source>
        <translation>Impressão em andamento</translation>
    </message>
    <message>
        <source>Printer is not currently printing</source>
        <translation>A impressora não está imprimindo no momento</translation>
    </message>
    <message>
        <source>no printer is installed</source>
        <translation>nenhuma impressora está instalada</translation>
    </message>
</context>
</TS>
