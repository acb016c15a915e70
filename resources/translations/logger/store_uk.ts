<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="uk_UA">
<context>
    <name>RecordFile</name>
    <message>
        <source>the file has become shorter</source>
        <translation>файл став коротшим</translation>
    </message>
</context>
<context>
    <name>SaveProgress</name>
    <message>
        <source>Saving...</source>
        <translation>Збереження...</translation>
    </message>
</context>
<context>
    <name>SwapFile</name>
    <message>
        <source>Decimating...</source>
        <translation>Проріджування...</translation>
    </message>
</context>
</TS>