<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>app::ArchiveFailure</name>
    <message>
        <source>Could not search the archive: %1</source>
        <translation>Não foi possível pesquisar no arquivo: %1</translation>
    </message>
    <message>
        <source>Could not search the index %1: %2</source>
        <translation>Não foi possível pesquisar no índice %1: %2</translation>
    </message>
    <message>
        <source>Could not index: %1</source>
        <translation>Não foi possível indexar: %1</translation>
    </message>
    <message>
        <source>Could not index into the index %1: %2</source>
        <translation>Não foi possível indexar no índice %1: %2</translation>
    </message>
    <message>
        <source>Could not save the list of folders: %1</source>
        <translation>Não foi possível gravar a lista de pastas: %1</translation>
    </message>
    <message>
        <source>Could not save the list of folders %1: %2</source>
        <translation>Não foi possível gravar a lista de pastas %1: %2</translation>
    </message>
    <message>
        <source>there is no index yet; index the folders with &quot;Index now&quot;</source>
        <translation>ainda não há índice; indexe as pastas com &quot;Indexar agora&quot;</translation>
    </message>
    <message>
        <source>the index is damaged (%1)</source>
        <translation>o índice está danificado (%1)</translation>
    </message>
    <message>
        <source>another qrptool index is writing this index</source>
        <translation>outro qrptool index está gravando este índice</translation>
    </message>
    <message>
        <source>cannot open it (%1)</source>
        <translation>não é possível abri-lo (%1)</translation>
    </message>
    <message>
        <source>no permission to read or write it</source>
        <translation>sem permissão de leitura ou gravação</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>o disco está cheio</translation>
    </message>
    <message>
        <source>the index was made by a newer version of the program</source>
        <translation>o índice foi feito por uma versão mais nova do programa</translation>
    </message>
    <message>
        <source>the index is of an older version; index the folders with &quot;Index now&quot;</source>
        <translation>o índice é de uma versão anterior; indexe as pastas com &quot;Indexar agora&quot;</translation>
    </message>
    <message>
        <source>the index is changing too fast to be read; try again</source>
        <translation>o índice está mudando rápido demais para ser lido; tente de novo</translation>
    </message>
    <message>
        <source>it holds other files or data, not an index</source>
        <translation>contém outros arquivos ou dados, não um índice</translation>
    </message>
    <message>
        <source>unexpected failure (%1)</source>
        <translation>falha inesperada (%1)</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>falta memória</translation>
    </message>
</context>
<context>
    <name>app::SearchQueryFault</name>
    <message>
        <source>the quote at character %1 is not closed</source>
        <translation>as aspas no caractere %1 não foram fechadas</translation>
    </message>
    <message>
        <source>the ( at character %1 is not closed</source>
        <translation>o ( no caractere %1 não foi fechado</translation>
    </message>
    <message>
        <source>the query ends where a word was expected</source>
        <translation>a pesquisa termina onde se esperava uma palavra</translation>
    </message>
    <message>
        <source>the query is empty</source>
        <translation>a pesquisa está vazia</translation>
    </message>
    <message>
        <source>&quot;%1&quot; at character %2 has no letter or digit to search for</source>
        <translation>&quot;%1&quot; no caractere %2 não tem letra nem dígito para pesquisar</translation>
    </message>
    <message>
        <source>a * may only end a word (&quot;%1&quot; at character %2)</source>
        <translation>um * só pode vir no fim de uma palavra (&quot;%1&quot; no caractere %2)</translation>
    </message>
    <message>
        <source>a prefix must be letters and digits only (&quot;%1&quot; at character %2)</source>
        <translation>um prefixo deve ter só letras e dígitos (&quot;%1&quot; no caractere %2)</translation>
    </message>
    <message>
        <source>a phrase cannot be a prefix (the * at character %1)</source>
        <translation>uma frase não pode ser um prefixo (o * no caractere %1)</translation>
    </message>
    <message>
        <source>the query has more than %1 words and operators</source>
        <translation>a pesquisa tem mais de %1 palavras e operadores</translation>
    </message>
    <message>
        <source>%1 at character %2 needs a word or phrase before and after it</source>
        <translation>%1 no caractere %2 precisa de uma palavra ou frase antes e depois</translation>
    </message>
    <message>
        <source>the ) at character %1 has no ( before it</source>
        <translation>o ) no caractere %1 não tem um ( antes</translation>
    </message>
    <message>
        <source>the parentheses at character %1 hold nothing</source>
        <translation>os parênteses no caractere %1 estão vazios</translation>
    </message>
    <message>
        <source>parentheses are nested more than %1 deep</source>
        <translation>os parênteses estão aninhados em mais de %1 níveis</translation>
    </message>
    <message>
        <source>Query not finished: %1</source>
        <translation>Pesquisa incompleta: %1</translation>
    </message>
    <message>
        <source>Query not understood: %1</source>
        <translation>Pesquisa não entendida: %1</translation>
    </message>
</context>
<context>
    <name>app::TArchiveSearch</name>
    <message>
        <source>%1 report(s) indexed (%2 pages), %3 unchanged, %4 removed</source>
        <translation>%1 relatório(s) indexado(s) (%2 páginas), %3 sem mudança, %4 removido(s)</translation>
    </message>
    <message>
        <source>, %1 damaged</source>
        <translation>, %1 danificado(s)</translation>
    </message>
    <message>
        <source>, %1 problem(s)</source>
        <translation>, %1 problema(s)</translation>
    </message>
    <message>
        <source> (stopped)</source>
        <translation> (interrompido)</translation>
    </message>
    <message>
        <source>Search the archive</source>
        <translation>Pesquisar no arquivo</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Pesquisar:</translation>
    </message>
    <message>
        <source>words, &quot;phrases&quot;, prefix*, AND, OR, NOT</source>
        <translation>palavras, &quot;frases&quot;, prefixo*, AND, OR, NOT</translation>
    </message>
    <message>
        <source>Indexed folders:</source>
        <translation>Pastas indexadas:</translation>
    </message>
    <message>
        <source>&amp;Add folder…</source>
        <translation>&amp;Adicionar pasta…</translation>
    </message>
    <message>
        <source>&amp;Remove folder</source>
        <translation>&amp;Remover pasta</translation>
    </message>
    <message>
        <source>&amp;Index now</source>
        <translation>&amp;Indexar agora</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>No page found</source>
        <translation>Nenhuma página encontrada</translation>
    </message>
    <message>
        <source>1 page found</source>
        <translation>1 página encontrada</translation>
    </message>
    <message>
        <source>%1 pages found</source>
        <translation>%1 páginas encontradas</translation>
    </message>
    <message>
        <source>The %1 most relevant pages</source>
        <translation>As %1 páginas mais relevantes</translation>
    </message>
    <message>
        <source>%1, page %2
%3</source>
        <translation>%1, página %2
%3</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, página %2</translation>
    </message>
    <message>
        <source>Folder of reports</source>
        <translation>Pasta de relatórios</translation>
    </message>
    <message>
        <source>Indexing…</source>
        <translation>Indexando…</translation>
    </message>
    <message>
        <source>Indexing: %1 of %2 pages</source>
        <translation>Indexando: %1 de %2 páginas</translation>
    </message>
    <message>
        <source>Waiting for another qrptool index to finish with the index %1…</source>
        <translation>Aguardando outro qrptool index terminar com o índice %1…</translation>
    </message>
    <message>
        <source>; folder(s) not found: %1</source>
        <translation>; pasta(s) não encontrada(s): %1</translation>
    </message>
</context>
<context>
    <name>app::TPrincipal</name>
    <message>
        <source>&amp;Search the archive…</source>
        <translation>&amp;Pesquisar no arquivo…</translation>
    </message>
</context>
<context>
    <name>app::ViewerArguments</name>
    <message>
        <source>--page takes a page number (1 or more), not &quot;%1&quot;</source>
        <translation>--page recebe um número de página (1 ou mais), não &quot;%1&quot;</translation>
    </message>
</context>
</TS>
