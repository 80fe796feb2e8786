<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>document::PageSize</name>
    <message>
        <source>page has no size (its frame, bounds and reference device are empty or too large)</source>
        <translation>a página não tem tamanho (sua moldura, seus limites e seu dispositivo de referência estão vazios ou são grandes demais)</translation>
    </message>
</context>
</TS>
