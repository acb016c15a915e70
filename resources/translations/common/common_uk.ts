<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="uk_UA">
<context>
    <name>LogDamage</name>
    <message>
        <source>A stretch of the log could not be read (%1): no samples between %2 s and %3 s.</source>
        <translation>Частину журналу не вдалося прочитати (%1): немає вибірок між %2 с і %3 с.</translation>
    </message>
    <message>
        <source>A stretch of the log is lost: no samples between %1 s and %2 s.</source>
        <translation>Частину журналу втрачено: немає вибірок між %1 с і %2 с.</translation>
    </message>
    <message numerus="yes">
        <source>%n more stretches of the log are lost.</source>
        <translation>
            <numerusform>Втрачено ще %n частину журналу.</numerusform>
            <numerusform>Втрачено ще %n частини журналу.</numerusform>
            <numerusform>Втрачено ще %n частин журналу.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>OK</source>
        <translation>Гаразд</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Так</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ні</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
</context>
<context>
    <name>UnitFormat</name>
    <message>
        <source>kHz</source>
        <translation>кГц</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>мА</translation>
    </message>
    <message>
        <source>A</source>
        <translation>А</translation>
    </message>
    <message>
        <source>mV</source>
        <translation>мВ</translation>
    </message>
    <message>
        <source>V</source>
        <translation>В</translation>
    </message>
    <message>
        <source>μs</source>
        <translation>мкс</translation>
    </message>
    <message>
        <source>μA</source>
        <translation>мкА</translation>
    </message>
</context>
</TS>