<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB">
<context>
    <name>RecordFile</name>
    <message>
        <source>the file has become shorter</source>
        <translation>the file has become shorter</translation>
    </message>
</context>
<context>
    <name>SaveProgress</name>
    <message>
        <source>Saving...</source>
        <translation>Saving...</translation>
    </message>
</context>
<context>
    <name>SwapFile</name>
    <message>
        <source>Decimating...</source>
        <translation>Decimating...</translation>
    </message>
</context>
</TS>