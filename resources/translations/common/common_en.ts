<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_GB">
<context>
    <name>LogDamage</name>
    <message>
        <source>A stretch of the log could not be read (%1): no samples between %2 s and %3 s.</source>
        <translation>A stretch of the log could not be read (%1): no samples between %2 s and %3 s.</translation>
    </message>
    <message>
        <source>A stretch of the log is lost: no samples between %1 s and %2 s.</source>
        <translation>A stretch of the log is lost: no samples between %1 s and %2 s.</translation>
    </message>
    <message numerus="yes">
        <source>%n more stretches of the log are lost.</source>
        <translation>
            <numerusform>%n more stretch of the log is lost.</numerusform>
            <numerusform>%n more stretches of the log are lost.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MessageBoxes</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>UnitFormat</name>
    <message>
        <source>kHz</source>
        <translation>kHz</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>mV</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>μs</source>
        <translation>μs</translation>
    </message>
    <message>
        <source>μA</source>
        <translation>μA</translation>
    </message>
</context>
</TS>