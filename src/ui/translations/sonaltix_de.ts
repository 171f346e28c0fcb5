<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>&amp;Play Source</source>
        <translation>&amp;Quelle abspielen</translation>
    </message>
    <message>
        <source>Browse &amp;Source Folder</source>
        <translation>Q&amp;uellordner öffnen</translation>
    </message>
    <message>
        <source>Play &amp;Destination</source>
        <translation>&amp;Ziel abspielen</translation>
    </message>
    <message>
        <source>Browse Destination &amp;Folder</source>
        <translation>Zielor&amp;dner öffnen</translation>
    </message>
    <message>
        <source>&amp;Convert to MP3</source>
        <translation>In &amp;MP3 umwandeln</translation>
    </message>
    <message>
        <source>Convert &amp;to OGG</source>
        <translation>In &amp;OGG umwandeln</translation>
    </message>
    <message>
        <source>Con&amp;vert to WAV</source>
        <translation>In &amp;WAV umwandeln</translation>
    </message>
    <message>
        <source>Convert All to &amp;MP3</source>
        <translation>Alle in M&amp;P3 umwandeln</translation>
    </message>
    <message>
        <source>Co&amp;nvert All to OGG</source>
        <translation>Alle in O&amp;GG umwandeln</translation>
    </message>
    <message>
        <source>Convert All to &amp;WAV</source>
        <translation>Alle in W&amp;AV umwandeln</translation>
    </message>
    <message>
        <source>&amp;Add Files...	Ctrl+O</source>
        <translation>Dateien &amp;hinzufügen...	Ctrl+O</translation>
    </message>
    <message>
        <source>Add F&amp;older</source>
        <translation>O&amp;rdner hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove	Del</source>
        <translation>&amp;Entfernen	Del</translation>
    </message>
    <message>
        <source>Remove Al&amp;l</source>
        <translation>A&amp;lle entfernen</translation>
    </message>
    <message>
        <source>&amp;Help Topics	F1</source>
        <translation>&amp;Hilfethemen	F1</translation>
    </message>
    <message>
        <source>&amp;Tell A Friend</source>
        <translation>&amp;Weiterempfehlen</translation>
    </message>
    <message>
        <source>&amp;Feedback and Support</source>
        <translation>&amp;Feedback und Support</translation>
    </message>
    <message>
        <source>Home&amp;page</source>
        <translation>Home&amp;page</translation>
    </message>
    <message>
        <source>&amp;Check Latest Version</source>
        <translation>Auf neue &amp;Version prüfen</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>Convert S&amp;elected To</source>
        <translation>Au&amp;swahl umwandeln in</translation>
    </message>
    <message>
        <source>Convert All F&amp;iles To</source>
        <translation>Alle Dateien umwandeln &amp;in</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::AmplifyGroup</name>
    <message>
        <source>Amplification</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>&amp;Amplify / Reduce sound</source>
        <translation>&amp;Lauter / leiser</translation>
    </message>
    <message>
        <source>&lt; 100% - Reduce sound
= 100% - No changes
&gt; 100% - Amplify sound</source>
        <translation>&lt; 100% - leiser
= 100% - unverändert
&gt; 100% - lauter</translation>
    </message>
    <message>
        <source>Invalid amplification coefficient. It&apos;s between 10 and 3000.</source>
        <translation>Ungültiger Verstärkungsfaktor. Er liegt zwischen 10 und 3000.</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::BatchAnnouncer</name>
    <message>
        <source>Converted %1 files (%2 failed)</source>
        <translation>%1 Dateien umgewandelt (%2 fehlgeschlagen)</translation>
    </message>
    <message>
        <source>%1 file(s) skipped</source>
        <translation>%1 Datei(en) übersprungen</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CAboutDlg</name>
    <message>
        <source>About Sonalto</source>
        <translation>Über Sonalto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Check for Updates</source>
        <translation>Auf &amp;Updates prüfen</translation>
    </message>
    <message>
        <source>Tell a Friend</source>
        <translation>Weiterempfehlen</translation>
    </message>
    <message>
        <source>Sonalto v%1 build %2</source>
        <translation>Sonalto v%1 Build %2</translation>
    </message>
    <message>
        <source>Copyright © 2026 The Sonalto developers.</source>
        <translation>Copyright © 2026 Die Sonalto-Entwickler.</translation>
    </message>
    <message>
        <source>License: GNU GPL version 3 or later</source>
        <translation>Lizenz: GNU GPL Version 3 oder neuer</translation>
    </message>
    <message>
        <source>Converts audio files to OGG Vorbis, MP3, WAV, FLAC and Opus, and reads AIFF. Built on libvorbis, libogg, LAME, libmpg123, libFLAC, libopusenc, opusfile, libsndfile, TagLib, libresample, libgsm and Qt.</source>
        <translation>Wandelt Audiodateien in OGG Vorbis, MP3, WAV, FLAC und Opus um und liest AIFF. Gebaut auf libvorbis, libogg, LAME, libmpg123, libFLAC, libopusenc, opusfile, libsndfile, TagLib, libresample, libgsm und Qt.</translation>
    </message>
    <message>
        <source>Visit Sonalto Homepage</source>
        <translation>Sonalto-Homepage besuchen</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Feedback und Support</translation>
    </message>
    <message>
        <source>The program uses LAME MP3 encoder</source>
        <translation>Das Programm verwendet den MP3-Encoder LAME</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CAddProgressDlg</name>
    <message>
        <source>Adding files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CConvertProgressDlg</name>
    <message>
        <source>Converting</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>File progress</source>
        <translation>Fortschritt der Datei</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Fortschritt aller Dateien</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CFileListCtrl</name>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CHyperlinkCtrl</name>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation>Der Link kann nicht geöffnet werden:

</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CMainDlg</name>
    <message>
        <source>All Support Files (*.ogg *.mp3 *.wav *.flac *.opus *.oga *.aif *.aiff *.aifc *.w64);;OGG Files (*.ogg);;MP3 Files (*.mp3);;WAV Files (*.wav);;FLAC Files (*.flac);;Opus Files (*.opus);;Ogg Audio Files (*.oga);;AIFF Files (*.aif *.aiff *.aifc);;Wave64 Files (*.w64);;All Files (*)</source>
        <translation>Alle unterstützten Dateien (*.ogg *.mp3 *.wav *.flac *.opus *.oga *.aif *.aiff *.aifc *.w64);;OGG-Dateien (*.ogg);;MP3-Dateien (*.mp3);;WAV-Dateien (*.wav);;FLAC-Dateien (*.flac);;Opus-Dateien (*.opus);;Ogg-Audiodateien (*.oga);;AIFF-Dateien (*.aif *.aiff *.aifc);;Wave64-Dateien (*.w64);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Please choose a folder:</source>
        <translation>Bitte wählen Sie einen Ordner:</translation>
    </message>
    <message>
        <source>You should select a file at least.</source>
        <translation>Bitte wählen Sie mindestens eine Datei aus.</translation>
    </message>
    <message>
        <source>There aren&apos;t files in list.</source>
        <translation>Die Liste enthält keine Dateien.</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>&amp;Dateien...</translation>
    </message>
    <message>
        <source>Add OGG/MP3/WAV files</source>
        <translation>OGG-/MP3-/WAV-Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add &amp;Folder</source>
        <translation>O&amp;rdner...</translation>
    </message>
    <message>
        <source>Add OGG/MP3/WAV files from a folder</source>
        <translation>OGG-/MP3-/WAV-Dateien aus einem Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove A&amp;ll</source>
        <translation>A&amp;lle entfernen</translation>
    </message>
    <message>
        <source>Remove all files from list</source>
        <translation>Alle Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Convert to M&amp;P3</source>
        <translation>In M&amp;P3</translation>
    </message>
    <message>
        <source>Convert all files to MP3 format</source>
        <translation>Alle Dateien in das MP3-Format umwandeln</translation>
    </message>
    <message>
        <source>Convert to O&amp;GG</source>
        <translation>In O&amp;GG</translation>
    </message>
    <message>
        <source>Convert all files to OGG format</source>
        <translation>Alle Dateien in das OGG-Format umwandeln</translation>
    </message>
    <message>
        <source>Convert to &amp;WAV</source>
        <translation>In &amp;WAV</translation>
    </message>
    <message>
        <source>Convert all files to WAV format</source>
        <translation>Alle Dateien in das WAV-Format umwandeln</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Visit Sonalto Homepage</source>
        <translation>Sonalto-Homepage besuchen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The file in hand is stopped and nothing of it is left behind.</source>
        <translation>Die Datei in Arbeit wird angehalten; von ihr bleibt nichts zurück.</translation>
    </message>
    <message>
        <source>Files are being converted. Cancel the conversion and close Sonalto?</source>
        <translation>Dateien werden gerade umgewandelt. Die Umwandlung abbrechen und Sonalto schließen?</translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file. The options start from their defaults, and changes to them are not saved.</source>
        <translation>Die Einstellungsdatei %1 ist keine gewöhnliche Datei. Die Optionen beginnen mit ihren Standardwerten, und Änderungen daran werden nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptFlacPage</name>
    <message>
        <source>%1 (fastest, largest)</source>
        <translation>%1 (am schnellsten, am größten)</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>%1 (slowest, smallest)</source>
        <translation>%1 (am langsamsten, am kleinsten)</translation>
    </message>
    <message>
        <source>44100 Hz, 16 bits, Stereo (CD quality)</source>
        <translation>44100 Hz, 16 Bit, Stereo (CD-Qualität)</translation>
    </message>
    <message>
        <source>48000 Hz, 24 bits, Stereo (studio quality)</source>
        <translation>48000 Hz, 24 Bit, Stereo (Studioqualität)</translation>
    </message>
    <message>
        <source>96000 Hz, 24 bits, Stereo (high resolution)</source>
        <translation>96000 Hz, 24 Bit, Stereo (hohe Auflösung)</translation>
    </message>
    <message>
        <source>&amp;Bits:</source>
        <translation>&amp;Bits:</translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation>%1 Bit</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>&amp;Compression:</source>
        <translation>Kompressi&amp;on:</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptLoudnessPage</name>
    <message>
        <source>Keep the source&apos;s, moved by the level change</source>
        <translation>Die der Quelle behalten, um die Pegeländerung verschoben</translation>
    </message>
    <message>
        <source>Measure and write</source>
        <translation>Messen und schreiben</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>&amp;Album gains too (an album is the files of one folder)</source>
        <translation>Auch &amp;Albumwerte (ein Album sind die Dateien eines Ordners)</translation>
    </message>
    <message>
        <source>&amp;Normalize loudness to</source>
        <translation>Lautheit &amp;normalisieren auf</translation>
    </message>
    <message>
        <source> LUFS</source>
        <translation> LUFS</translation>
    </message>
    <message>
        <source> dBTP</source>
        <translation> dBTP</translation>
    </message>
    <message>
        <source>ReplayGain tags (OGG, MP3 and FLAC)</source>
        <translation>ReplayGain-Tags (OGG, MP3 und FLAC)</translation>
    </message>
    <message>
        <source>&amp;ReplayGain:</source>
        <translation>&amp;ReplayGain:</translation>
    </message>
    <message>
        <source>Gains are measured (EBU R128) on what each target holds, against -18 LUFS.</source>
        <translation>Die Werte werden (nach EBU R128) an dem gemessen, was jede Zieldatei enthält, bezogen auf -18 LUFS.</translation>
    </message>
    <message>
        <source>Normalization</source>
        <translation>Normalisierung</translation>
    </message>
    <message>
        <source>True peak &amp;under:</source>
        <translation>True Peak &amp;unter:</translation>
    </message>
    <message>
        <source>Each file, or each album with album gains, is brought to this loudness. Where its true peak would pass the ceiling the gain is lowered, and the file&apos;s result says so.</source>
        <translation>Jede Datei, mit Albumwerten jedes Album, wird auf diese Lautheit gebracht. Wo ihr True Peak die Grenze überschreiten würde, wird die Verstärkung verringert, und das Ergebnis der Datei sagt es.</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptMp3Page</name>
    <message>
        <source>11025 Hz, 16 kbps, Mono (low quality, smaller file size)</source>
        <translation>11025 Hz, 16 kbps, Mono (geringe Qualität, kleinste Datei)</translation>
    </message>
    <message>
        <source>22050 Hz, 32 kbps, Joint Stereo (OK quality, small size)</source>
        <translation>22050 Hz, 32 kbps, Joint Stereo (brauchbar, kleine Datei)</translation>
    </message>
    <message>
        <source>32000 Hz, 96 kbps, Joint Stereo (medium quality, normal size)</source>
        <translation>32000 Hz, 96 kbps, Joint Stereo (mittlere Qualität, normale Größe)</translation>
    </message>
    <message>
        <source>44100Hz, 128 kbps, Joint Stereo (close to CD-quality, large size)</source>
        <translation>44100Hz, 128 kbps, Joint Stereo (fast CD-Qualität, große Datei)</translation>
    </message>
    <message>
        <source>&amp;Bit Rate:</source>
        <translation>&amp;Bitrate:</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbps</translation>
    </message>
    <message>
        <source>&amp;Joint Stereo</source>
        <translation>&amp;Joint Stereo</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>Joint Stereo vs. Stereo</source>
        <translation>Joint Stereo oder Stereo</translation>
    </message>
    <message>
        <source>The program uses LAME MP3 encoder.</source>
        <translation>Das Programm verwendet den MP3-Encoder LAME.</translation>
    </message>
    <message>
        <source>V%1 (about %2 kbit/s)</source>
        <translation>V%1 (etwa %2 kbit/s)</translation>
    </message>
    <message>
        <source>2.4</source>
        <translation>2.4</translation>
    </message>
    <message>
        <source>2.3 (older players)</source>
        <translation>2.3 (ältere Player)</translation>
    </message>
    <message>
        <source>ID3v2 &amp;version:</source>
        <translation>ID3v2-&amp;Version:</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptOggPage</name>
    <message>
        <source>11025 Hz, 16 kbps, Mono (low quality, smaller size)</source>
        <translation>11025 Hz, 16 kbps, Mono (geringe Qualität, kleinste Datei)</translation>
    </message>
    <message>
        <source>22050 Hz, 32 kbps, Stereo (OK quality, small size)</source>
        <translation>22050 Hz, 32 kbps, Stereo (brauchbar, kleine Datei)</translation>
    </message>
    <message>
        <source>32000 Hz, 96 kbps, Stereo (medium quality, normal size)</source>
        <translation>32000 Hz, 96 kbps, Stereo (mittlere Qualität, normale Größe)</translation>
    </message>
    <message>
        <source>44100Hz, 128 kbps, Stereo (close to CD-quality, large size)</source>
        <translation>44100Hz, 128 kbps, Stereo (fast CD-Qualität, große Datei)</translation>
    </message>
    <message>
        <source>&amp;Bit Rate:</source>
        <translation>&amp;Bitrate:</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbps</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>%1 (about %2 kbit/s)</source>
        <translation>%1 (etwa %2 kbit/s)</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptOpusPage</name>
    <message>
        <source>48000 Hz, 24 kbps, Mono (speech, smallest size)</source>
        <translation>48000 Hz, 24 kbps, Mono (Sprache, kleinste Datei)</translation>
    </message>
    <message>
        <source>48000 Hz, 64 kbps, Mono (podcasts, small size)</source>
        <translation>48000 Hz, 64 kbps, Mono (Podcasts, kleine Datei)</translation>
    </message>
    <message>
        <source>48000 Hz, 96 kbps, Stereo (music on the go, small size)</source>
        <translation>48000 Hz, 96 kbps, Stereo (Musik unterwegs, kleine Datei)</translation>
    </message>
    <message>
        <source>48000 Hz, 128 kbps, Stereo (transparent music, normal size)</source>
        <translation>48000 Hz, 128 kbps, Stereo (transparente Musik, normale Größe)</translation>
    </message>
    <message>
        <source>&amp;Bit Rate:</source>
        <translation>&amp;Bitrate:</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbps</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>Encoder</translation>
    </message>
    <message>
        <source>VBR (best quality)</source>
        <translation>VBR (beste Qualität)</translation>
    </message>
    <message>
        <source>Constrained VBR</source>
        <translation>Begrenzte VBR</translation>
    </message>
    <message>
        <source>CBR (streaming)</source>
        <translation>CBR (Streaming)</translation>
    </message>
    <message>
        <source>0 is fastest, 10 gives the best sound</source>
        <translation>0 ist am schnellsten, 10 klingt am besten</translation>
    </message>
    <message>
        <source>Audio (music)</source>
        <translation>Audio (Musik)</translation>
    </message>
    <message>
        <source>Voice (speech)</source>
        <translation>Stimme (Sprache)</translation>
    </message>
    <message>
        <source>M&amp;ode:</source>
        <translation>M&amp;odus:</translation>
    </message>
    <message>
        <source>Com&amp;plexity:</source>
        <translation>Kom&amp;plexität:</translation>
    </message>
    <message>
        <source>T&amp;uned for:</source>
        <translation>Abgestimmt a&amp;uf:</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptOutputPage</name>
    <message>
        <source>Same as source file</source>
        <translation>Wie die Quelldatei</translation>
    </message>
    <message>
        <source>Specify output folder</source>
        <translation>Zielordner angeben</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Create folders according to path of source file</source>
        <translation>Ordner nach dem Pfad der Quelldatei an&amp;legen</translation>
    </message>
    <message>
        <source>For example, with the source file /home/ann/Music/pop/test.ogg and the output folder /media/Output/, the file goes into /media/Output/home/ann/Music/pop/.</source>
        <translation>Beispiel: Mit der Quelldatei /home/ann/Music/pop/test.ogg und dem Zielordner /media/Output/ landet die Datei in /media/Output/home/ann/Music/pop/.</translation>
    </message>
    <message>
        <source>&amp;Browse output folder while conversion is complete</source>
        <translation>Zielordner nach der &amp;Umwandlung öffnen</translation>
    </message>
    <message>
        <source>Auto rename (add number at end of file name)</source>
        <translation>Umbenennen (Nummer an den Namen anhängen)</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Skip (not convert)</source>
        <translation>Überspringen (nicht umwandeln)</translation>
    </message>
    <message>
        <source>Convert between all &amp;formats (WAV and MP3 too)</source>
        <translation>Zwischen allen &amp;Formaten umwandeln (auch WAV und MP3)</translation>
    </message>
    <message>
        <source>&amp;Mix surround sources down to stereo</source>
        <translation>&amp;Surround-Quellen auf Stereo heruntermischen</translation>
    </message>
    <message>
        <source>&amp;Dither where samples lose bits</source>
        <translation>Beim Kürzen der Bits mit TPDF-Dither &amp;runden</translation>
    </message>
    <message>
        <source>A wider source written as 16 or 8 bits gets TPDF dither, which turns rounding distortion into a faint even hiss. Off: plain rounding.</source>
        <translation>Eine feiner aufgelöste Quelle, die mit 16 oder 8 Bit geschrieben wird, erhält TPDF-Dither: Aus Rundungsverzerrungen wird ein leises, gleichmäßiges Rauschen. Aus: einfaches Runden.</translation>
    </message>
    <message>
        <source>Decode &amp;lossy sources to float samples</source>
        <translation>Verlustbehaftete Quellen als Gleit&amp;komma-Samples dekodieren</translation>
    </message>
    <message>
        <source>OGG Vorbis, Opus and MP3 sources are decoded to 32-bit float samples instead of 16 bits, keeping their quietest detail and any peaks above full scale. A WAV target in Auto mode is then a float WAV.</source>
        <translation>OGG-Vorbis-, Opus- und MP3-Quellen werden statt mit 16 Bit als 32-Bit-Gleitkomma-Samples dekodiert; so bleiben ihre leisesten Details und Spitzen über Vollaussteuerung erhalten. Ein WAV-Ziel im Auto-Modus wird dann eine Gleitkomma-WAV.</translation>
    </message>
    <message>
        <source>One per core</source>
        <translation>Eine je Kern</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>&amp;Output Folder:</source>
        <translation>&amp;Zielordner:</translation>
    </message>
    <message>
        <source>&amp;Specific Folder:</source>
        <translation>Fester &amp;Ordner:</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>When target file exists </source>
        <translation>Wenn die Zieldatei existiert </translation>
    </message>
    <message>
        <source>Files converted &amp;at once:</source>
        <translation>&amp;Gleichzeitig umwandeln:</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Lossless targets (WAV, FLAC)</source>
        <translation>Verlustfreie Ziele (WAV, FLAC)</translation>
    </message>
    <message>
        <source>Every target</source>
        <translation>Jedes Ziel</translation>
    </message>
    <message>
        <source>&amp;Verify targets:</source>
        <translation>Ziele &amp;prüfen:</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Bitte wählen Sie einen Zielordner.</translation>
    </message>
    <message>
        <source>Please choose an output folder:</source>
        <translation>Bitte wählen Sie einen Zielordner:</translation>
    </message>
    <message>
        <source>There is no field &quot;%1&quot; (character %2).</source>
        <translation>Es gibt kein Feld &quot;%1&quot; (Zeichen %2).</translation>
    </message>
    <message>
        <source>A field has no name (character %1).</source>
        <translation>Ein Feld hat keinen Namen (Zeichen %1).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number field with a width of 1 to 9 (character %2).</source>
        <translation>&quot;%1&quot; ist kein Zahlenfeld mit einer Breite von 1 bis 9 (Zeichen %2).</translation>
    </message>
    <message>
        <source>A &quot;{&quot; has no &quot;}&quot; (character %1).</source>
        <translation>Zu einem &quot;{&quot; fehlt die &quot;}&quot; (Zeichen %1).</translation>
    </message>
    <message>
        <source>A &quot;}&quot; has no &quot;{&quot; (character %1).</source>
        <translation>Zu einer &quot;}&quot; fehlt die &quot;{&quot; (Zeichen %1).</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {composer} {filename} {ext} {folder}. {track:02} pads a number with zeros; {albumartist|artist|Unknown} falls back on the next field, then on the text; &quot;/&quot; makes a folder. Empty: each target keeps its source file&apos;s name.</source>
        <translation>Felder: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {composer} {filename} {ext} {folder}. {track:02} füllt eine Zahl mit Nullen auf; {albumartist|artist|Unbekannt} nimmt das nächste Feld, dann den Text, wenn das erste leer ist; &quot;/&quot; legt einen Ordner an. Leer: jede Zieldatei behält den Namen ihrer Quelldatei.</translation>
    </message>
    <message>
        <source>Names &amp;usable on FAT, exFAT and NTFS drives</source>
        <translation>Namen für FAT-, exFAT- und NTFS-Laufwerke &amp;tauglich machen</translation>
    </message>
    <message>
        <source>Name &amp;pattern:</source>
        <translation>Namens&amp;muster:</translation>
    </message>
    <message>
        <source>The name pattern cannot be used. %1</source>
        <translation>Das Namensmuster kann nicht verwendet werden. %1</translation>
    </message>
    <message>
        <source>Each target keeps its source file&apos;s name.</source>
        <translation>Jede Zieldatei behält den Namen ihrer Quelldatei.</translation>
    </message>
    <message>
        <source>Add files to the list to see an example here.</source>
        <translation>Fügen Sie Dateien zur Liste hinzu, um hier ein Beispiel zu sehen.</translation>
    </message>
    <message>
        <source>For example, %1 becomes %2.ogg</source>
        <translation>Zum Beispiel wird %1 zu %2.ogg</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptSheet</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>MP3 Options</source>
        <translation>MP3-Optionen</translation>
    </message>
    <message>
        <source>OGG Options</source>
        <translation>OGG-Optionen</translation>
    </message>
    <message>
        <source>WAV Options</source>
        <translation>WAV-Optionen</translation>
    </message>
    <message>
        <source>Output Options</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message>
        <source>FLAC Options</source>
        <translation>FLAC-Optionen</translation>
    </message>
    <message>
        <source>Opus Options</source>
        <translation>Opus-Optionen</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::COptWavPage</name>
    <message>
        <source>11025 Hz, 8 bits, Mono (low quality, smaller file size)</source>
        <translation>11025 Hz, 8 Bit, Mono (geringe Qualität, kleinste Datei)</translation>
    </message>
    <message>
        <source>22050 Hz, 16 bits, Stereo (OK quality, small size)</source>
        <translation>22050 Hz, 16 Bit, Stereo (brauchbar, kleine Datei)</translation>
    </message>
    <message>
        <source>32000 Hz, 16 bits, Stereo (medium quality, normal size)</source>
        <translation>32000 Hz, 16 Bit, Stereo (mittlere Qualität, normale Größe)</translation>
    </message>
    <message>
        <source>44100Hz, 16 bits, Stereo (high quality, large size)</source>
        <translation>44100Hz, 16 Bit, Stereo (hohe Qualität, große Datei)</translation>
    </message>
    <message>
        <source>&amp;Bits:</source>
        <translation>&amp;Bits:</translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation>%1 Bit</translation>
    </message>
    <message>
        <source>&amp;Mono</source>
        <translation>&amp;Mono</translation>
    </message>
    <message>
        <source>&amp;Stereo</source>
        <translation>&amp;Stereo</translation>
    </message>
    <message>
        <source>32 bits float</source>
        <translation>32 Bit Gleitkomma</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::CoreTexts</name>
    <message>
        <source>Converting...</source>
        <translation>Wird umgewandelt...</translation>
    </message>
    <message>
        <source>Conversion Failure</source>
        <translation>Umwandlung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Target exists and skipped</source>
        <translation>Ziel existiert, übersprungen</translation>
    </message>
    <message>
        <source>Target file name is same as original file</source>
        <translation>Zieldatei ist die Quelldatei</translation>
    </message>
    <message>
        <source>Searching files...</source>
        <translation>Dateien werden gesucht...</translation>
    </message>
    <message>
        <source>Failed to create folder &quot;%1&quot;</source>
        <translation>Ordner „%1“ kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Failed to create file &quot;%1&quot;.</source>
        <translation>Datei „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Skipped. Please use %1 to convert between WAV and MP3.</source>
        <translation>Übersprungen. Bitte verwenden Sie %1, um zwischen WAV und MP3 umzuwandeln.</translation>
    </message>
    <message>
        <source>Adding file %1 of %2...</source>
        <translation>Datei %1 von %2 wird hinzugefügt...</translation>
    </message>
    <message>
        <source>Converting %1 of %2 file(s) to %3...</source>
        <translation>Datei %1 von %2 wird in %3 umgewandelt...</translation>
    </message>
    <message>
        <source>Converting %1</source>
        <translation>Umwandeln: %1</translation>
    </message>
    <message>
        <source>&lt;more files&gt;...</source>
        <translation>&lt;weitere Dateien&gt;...</translation>
    </message>
    <message>
        <source>Failed to load the following files.

%1
To get help, please contact &lt;%2&gt;.</source>
        <translation>Die folgenden Dateien konnten nicht geladen werden.

%1
Hilfe erhalten Sie unter &lt;%2&gt;.</translation>
    </message>
    <message>
        <source>no conversion for this source format</source>
        <translation>keine Umwandlung für dieses Quellformat</translation>
    </message>
    <message>
        <source>the conversion failed</source>
        <translation>die Umwandlung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>the target is empty or missing</source>
        <translation>die Zieldatei ist leer oder fehlt</translation>
    </message>
    <message>
        <source>cannot convert %1 Hz to %2 Hz</source>
        <translation>%1 Hz können nicht in %2 Hz umgewandelt werden</translation>
    </message>
    <message>
        <source>decoding error at %1 (sample %2)</source>
        <translation>Dekodierfehler bei %1 (Sample %2)</translation>
    </message>
    <message>
        <source>decoding error at %1 (sample %2): %3</source>
        <translation>Dekodierfehler bei %1 (Sample %2): %3</translation>
    </message>
    <message>
        <source>%1 samples clipped by the level change</source>
        <translation>%1 Samples durch die Pegeländerung übersteuert</translation>
    </message>
    <message>
        <source>source ends at %1 of %2</source>
        <translation>die Quelle endet bei %1 von %2</translation>
    </message>
    <message>
        <source>WAV and MP3 are converted into each other only with the &quot;Convert between all formats&quot; option (--all-pairs on the command line)</source>
        <translation>WAV und MP3 werden nur mit der Option „Zwischen allen Formaten umwandeln“ (--all-pairs auf der Kommandozeile) ineinander umgewandelt</translation>
    </message>
    <message>
        <source>no decoder for this source format</source>
        <translation>kein Decoder für dieses Quellformat</translation>
    </message>
    <message>
        <source>no encoder for this target format</source>
        <translation>kein Encoder für dieses Zielformat</translation>
    </message>
    <message>
        <source>the source reports no usable sample format</source>
        <translation>die Quelle meldet kein verwendbares Sampleformat</translation>
    </message>
    <message>
        <source>the target path is too long</source>
        <translation>der Zielpfad ist zu lang</translation>
    </message>
    <message>
        <source>cannot create the target</source>
        <translation>das Ziel kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot create the target: %1</source>
        <translation>das Ziel kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>the existing target cannot be replaced</source>
        <translation>das vorhandene Ziel kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>the target format is not one the encoder takes</source>
        <translation>der Encoder nimmt dieses Zielformat nicht an</translation>
    </message>
    <message>
        <source>the source decodes to no audio of the %1 samples it announces</source>
        <translation>die Quelle ergibt beim Dekodieren nichts von den %1 Samples, die sie ankündigt</translation>
    </message>
    <message>
        <source>the MP3 stream decodes to no audio</source>
        <translation>der MP3-Strom ergibt beim Dekodieren keinen Ton</translation>
    </message>
    <message>
        <source>source ends at %1, before the end of its stream</source>
        <translation>die Quelle endet bei %1, vor dem Ende ihres Stroms</translation>
    </message>
    <message>
        <source>the source was cut short while it was converted</source>
        <translation>die Quelle wurde während der Umwandlung gekürzt</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>Schreibfehler: %1</translation>
    </message>
    <message>
        <source>the target does not verify: %1</source>
        <translation>das Ziel besteht die Prüfung nicht: %1</translation>
    </message>
    <message>
        <source>the target keeps the source&apos;s ReplayGain values, which the level change made wrong</source>
        <translation>das Ziel behält die ReplayGain-Werte der Quelle, die durch die Pegeländerung nicht mehr stimmen</translation>
    </message>
    <message>
        <source>cannot measure the loudness: %1</source>
        <translation>die Lautheit kann nicht gemessen werden: %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>normalised to %1 LUFS instead of %2 LUFS, so that the true peak stays under %3 dBTP</source>
        <translation>auf %1 LUFS statt %2 LUFS normalisiert, damit der True Peak unter %3 dBTP bleibt</translation>
    </message>
    <message>
        <source>the target is the source itself</source>
        <translation>das Ziel ist die Quelle selbst</translation>
    </message>
    <message>
        <source>the output folder was removed or renamed during the conversion</source>
        <translation>der Ausgabeordner wurde während der Umwandlung entfernt oder umbenannt</translation>
    </message>
    <message>
        <source>the temporary file was removed or replaced during the conversion</source>
        <translation>die temporäre Datei wurde während der Umwandlung entfernt oder ersetzt</translation>
    </message>
    <message>
        <source>cannot put the target in place: %1</source>
        <translation>das Ziel kann nicht an seinen Platz gelegt werden: %1</translation>
    </message>
    <message>
        <source>the target is complete, but its folder could not be flushed to disk: %1</source>
        <translation>das Ziel ist vollständig, aber sein Ordner konnte nicht auf den Datenträger geschrieben werden: %1</translation>
    </message>
    <message>
        <source>not a supported audio file</source>
        <translation>keine unterstützte Audiodatei</translation>
    </message>
    <message>
        <source>cannot open the file: no such file</source>
        <translation>die Datei kann nicht geöffnet werden: Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>cannot open the file: %1</source>
        <translation>die Datei kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>a folder, not a file</source>
        <translation>ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>Speex in Ogg is not supported</source>
        <translation>Speex in Ogg wird nicht unterstützt</translation>
    </message>
    <message>
        <source>not an Ogg audio stream of Vorbis, Opus or FLAC</source>
        <translation>kein Ogg-Audiostrom mit Vorbis, Opus oder FLAC</translation>
    </message>
    <message>
        <source>no probe for this source format</source>
        <translation>keine Prüfung für dieses Quellformat</translation>
    </message>
    <message>
        <source>the MP3 encoder cannot encode %1 Hz, %2 channel (LAME error %3)</source>
        <translation>der MP3-Encoder kann %1 Hz, %2 Kanal nicht kodieren (LAME-Fehler %3)</translation>
    </message>
    <message>
        <source>the MP3 encoder cannot encode %1 Hz, %2 channels (LAME error %3)</source>
        <translation>der MP3-Encoder kann %1 Hz, %2 Kanäle nicht kodieren (LAME-Fehler %3)</translation>
    </message>
    <message>
        <source>the loudness meter refused the samples</source>
        <translation>der Lautheitsmesser hat die Samples nicht angenommen</translation>
    </message>
    <message>
        <source>no gapless header fits a %1 kbit/s frame at %2 Hz, so players keep the encoder&apos;s delay and padding (silence at both ends)</source>
        <translation>in einen Frame mit %1 kbit/s bei %2 Hz passt kein Header für lückenlose Wiedergabe, daher behalten Player die Verzögerung und Auffüllung des Encoders (Stille an beiden Enden)</translation>
    </message>
    <message>
        <source>the pictures of the tag left out: larger than an ID3v2 tag can hold</source>
        <translation>die Bilder des Tags weggelassen: größer, als ein ID3v2-Tag fassen kann</translation>
    </message>
    <message>
        <source>the tag left out: larger than an ID3v2 tag can hold</source>
        <translation>das Tag weggelassen: größer, als ein ID3v2-Tag fassen kann</translation>
    </message>
    <message>
        <source>%1 (%2 LUFS)</source>
        <translation>%1 (%2 LUFS)</translation>
    </message>
    <message>
        <source>the measured ReplayGain fields do not fit the room kept in the tag</source>
        <translation>die gemessenen ReplayGain-Felder passen nicht in den im Tag freigehaltenen Platz</translation>
    </message>
    <message>
        <source>FLAC encoder: %1</source>
        <translation>FLAC-Encoder: %1</translation>
    </message>
    <message>
        <source>the FLAC target leaves out %1 comment(s) or picture(s) its metadata cannot hold</source>
        <translation>das FLAC-Ziel lässt %1 Kommentar(e) oder Bild(er) weg, die seine Metadaten nicht fassen können</translation>
    </message>
    <message>
        <source>%1 Hz, %2 channel</source>
        <translation>%1 Hz, %2 Kanal</translation>
    </message>
    <message>
        <source>%1 Hz, %2 channels</source>
        <translation>%1 Hz, %2 Kanäle</translation>
    </message>
    <message>
        <source>it cannot be opened again</source>
        <translation>es lässt sich nicht erneut öffnen</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>es lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>it cannot be decoded: %1</source>
        <translation>es lässt sich nicht dekodieren: %1</translation>
    </message>
    <message>
        <source>it cannot be read again</source>
        <translation>es lässt sich nicht erneut lesen</translation>
    </message>
    <message>
        <source>no check for this target format</source>
        <translation>keine Prüfung für dieses Zielformat</translation>
    </message>
    <message>
        <source>it decodes as %1, not %2</source>
        <translation>es dekodiert als %1, nicht als %2</translation>
    </message>
    <message>
        <source>it decodes as %1-bit samples, not %2-bit</source>
        <translation>es dekodiert zu %1-Bit-Samples, nicht zu %2-Bit</translation>
    </message>
    <message>
        <source>it decodes to %1 samples, not the %2 written</source>
        <translation>es dekodiert zu %1 Samples, nicht zu den %2 geschriebenen</translation>
    </message>
    <message>
        <source>decoding error at sample %1</source>
        <translation>Dekodierfehler bei Sample %1</translation>
    </message>
    <message>
        <source>decoding error at sample %1: %2</source>
        <translation>Dekodierfehler bei Sample %1: %2</translation>
    </message>
    <message>
        <source>its samples differ from those written</source>
        <translation>seine Samples weichen von den geschriebenen ab</translation>
    </message>
    <message>
        <source>its comments read back differently from those written</source>
        <translation>seine Kommentare lesen sich anders zurück als geschrieben</translation>
    </message>
    <message>
        <source>its frames were not recorded</source>
        <translation>seine Frames wurden nicht aufgezeichnet</translation>
    </message>
    <message>
        <source>its MD5 signature differs from the one written</source>
        <translation>seine MD5-Signatur weicht von der geschriebenen ab</translation>
    </message>
    <message>
        <source>its frames differ from those written</source>
        <translation>seine Frames weichen von den geschriebenen ab</translation>
    </message>
    <message>
        <source>its ID3v2 tag reads back differently from the one written</source>
        <translation>sein ID3v2-Tag liest sich anders zurück als geschrieben</translation>
    </message>
    <message>
        <source>its ID3v1 tag reads back differently from the one written</source>
        <translation>sein ID3v1-Tag liest sich anders zurück als geschrieben</translation>
    </message>
    <message>
        <source>its LAME tag is missing or damaged</source>
        <translation>sein LAME-Tag fehlt oder ist beschädigt</translation>
    </message>
    <message>
        <source>its MPEG frames do not match the checksum the encoder recorded</source>
        <translation>seine MPEG-Frames passen nicht zur Prüfsumme, die der Encoder aufgezeichnet hat</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>decoding stopped at %1: %2</source>
        <translation>Dekodierung bei %1 abgebrochen: %2</translation>
    </message>
    <message>
        <source>damaged frames skipped: the stream decodes to %1 of %2</source>
        <translation>beschädigte Frames übersprungen: der Strom dekodiert zu %1 von %2</translation>
    </message>
    <message>
        <source>the stream changes from %1 to %2 at %3</source>
        <translation>der Strom wechselt bei %3 von %1 zu %2</translation>
    </message>
    <message>
        <source>the stream changes format %1 times in all</source>
        <translation>der Strom wechselt insgesamt %1-mal das Format</translation>
    </message>
    <message>
        <source>not a WAV file</source>
        <translation>keine WAV-Datei</translation>
    </message>
    <message>
        <source>not a readable WAV file: no usable format chunk</source>
        <translation>keine lesbare WAV-Datei: kein verwendbarer Format-Chunk</translation>
    </message>
    <message>
        <source>not a readable WAV file: the audio data is missing</source>
        <translation>keine lesbare WAV-Datei: die Audiodaten fehlen</translation>
    </message>
    <message>
        <source>not a readable WAV file: no MPEG audio frame in its data</source>
        <translation>keine lesbare WAV-Datei: kein MPEG-Audio-Frame in ihren Daten</translation>
    </message>
    <message>
        <source>unsupported WAV encoding: %1</source>
        <translation>nicht unterstützte WAV-Kodierung: %1</translation>
    </message>
    <message>
        <source>cannot read the file&apos;s position</source>
        <translation>die Position in der Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot find the end of the file</source>
        <translation>das Ende der Datei kann nicht gefunden werden</translation>
    </message>
    <message>
        <source>cannot set up the MPEG audio decoder: %1</source>
        <translation>der MPEG-Audio-Decoder kann nicht eingerichtet werden: %1</translation>
    </message>
    <message>
        <source>not a readable MP3 file: no MPEG audio frame found</source>
        <translation>keine lesbare MP3-Datei: kein MPEG-Audio-Frame gefunden</translation>
    </message>
    <message>
        <source>%1 damaged frame skipped</source>
        <translation>%1 beschädigter Frame übersprungen</translation>
    </message>
    <message>
        <source>%1 damaged frames skipped</source>
        <translation>%1 beschädigte Frames übersprungen</translation>
    </message>
    <message>
        <source>the decoded audio does not match the file&apos;s MD5 signature</source>
        <translation>das dekodierte Audio passt nicht zur MD5-Signatur der Datei</translation>
    </message>
    <message>
        <source>damaged FLAC audio: %1</source>
        <translation>beschädigtes FLAC-Audio: %1</translation>
    </message>
    <message>
        <source>%1 ID3v2 frame (the first %2) left out: larger than %3 MiB a frame or %4 MiB a picture</source>
        <translation>%1 ID3v2-Frame (zuerst %2) ausgelassen: größer als %3 MiB je Frame oder %4 MiB je Bild</translation>
    </message>
    <message>
        <source>%1 ID3v2 frames (the first %2) left out: larger than %3 MiB a frame or %4 MiB a picture</source>
        <translation>%1 ID3v2-Frames (zuerst %2) ausgelassen: größer als %3 MiB je Frame oder %4 MiB je Bild</translation>
    </message>
    <message>
        <source>%1 ID3v2 frame left out past %2 MiB of tag</source>
        <translation>%1 ID3v2-Frame nach %2 MiB Tag ausgelassen</translation>
    </message>
    <message>
        <source>%1 ID3v2 frames left out past %2 MiB of tag</source>
        <translation>%1 ID3v2-Frames nach %2 MiB Tag ausgelassen</translation>
    </message>
    <message>
        <source>%1 ID3v2 frame left out past the first %2</source>
        <translation>%1 ID3v2-Frame nach den ersten %2 ausgelassen</translation>
    </message>
    <message>
        <source>%1 ID3v2 frames left out past the first %2</source>
        <translation>%1 ID3v2-Frames nach den ersten %2 ausgelassen</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>not a FLAC file</source>
        <translation>keine FLAC-Datei</translation>
    </message>
    <message>
        <source>not a FLAC file: the Ogg stream holds no FLAC audio</source>
        <translation>keine FLAC-Datei: der Ogg-Datenstrom enthält kein FLAC-Audio</translation>
    </message>
    <message>
        <source>not a readable OGG Vorbis file</source>
        <translation>keine lesbare OGG-Vorbis-Datei</translation>
    </message>
    <message>
        <source>not an Opus file</source>
        <translation>keine Opus-Datei</translation>
    </message>
    <message>
        <source>unsupported Opus stream (a newer version or mapping)</source>
        <translation>nicht unterstützter Opus-Datenstrom (eine neuere Version oder Kanalzuordnung)</translation>
    </message>
    <message>
        <source>not a readable %1 file</source>
        <translation>keine lesbare %1-Datei</translation>
    </message>
    <message>
        <source>not an AIFF file</source>
        <translation>keine AIFF-Datei</translation>
    </message>
    <message>
        <source>not a Wave64 file</source>
        <translation>keine Wave64-Datei</translation>
    </message>
    <message>
        <source>unsupported %1 encoding</source>
        <translation>nicht unterstützte %1-Kodierung</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::DesktopSignals</name>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::EncodingPage</name>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Sample &amp;Frequency:</source>
        <translation>&amp;Abtastrate:</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>&amp;Encoding Options:</source>
        <translation>&amp;Kodierung:</translation>
    </message>
    <message>
        <source>&amp;Quality:</source>
        <translation>&amp;Qualität:</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::FileTableModel</name>
    <message>
        <source>Original Files</source>
        <translation>Originaldateien</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Bit Rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Freq.</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::HelpWindow</name>
    <message>
        <source>&lt;h2&gt;The help pages were not found&lt;/h2&gt;&lt;p&gt;They belong in the folder &lt;code&gt;help&lt;/code&gt; beside the program, or in &lt;code&gt;share/sonalto/help&lt;/code&gt; of the folder it is installed in.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Die Hilfeseiten wurden nicht gefunden&lt;/h2&gt;&lt;p&gt;Sie gehören in den Ordner &lt;code&gt;help&lt;/code&gt; neben dem Programm oder in &lt;code&gt;share/sonalto/help&lt;/code&gt; des Ordners, in den es installiert ist.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hilfeseite</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>Zurück (Alt+Links)</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Vor (Alt+Rechts)</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>The contents page (Alt+Home)</source>
        <translation>Die Inhaltsseite (Alt+Pos1)</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Find in page (Ctrl+F)</source>
        <translation>Auf der Seite suchen (Strg+F)</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::ProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::TagEditorDialog</name>
    <message>
        <source>Edit ID3 tag</source>
        <translation>ID3-Tag bearbeiten</translation>
    </message>
    <message>
        <source>Name as file name (not include extension)</source>
        <translation>Wie der Dateiname (ohne Endung)</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>&amp;Track #:</source>
        <translation>T&amp;rack Nr.:</translation>
    </message>
    <message>
        <source>&amp;Artist:</source>
        <translation>&amp;Interpret:</translation>
    </message>
    <message>
        <source>Albu&amp;m:</source>
        <translation>Albu&amp;m:</translation>
    </message>
    <message>
        <source>&amp;Year:</source>
        <translation>&amp;Jahr:</translation>
    </message>
    <message>
        <source>&amp;Genre:</source>
        <translation>&amp;Genre:</translation>
    </message>
    <message>
        <source>&amp;Comment:</source>
        <translation>&amp;Kommentar:</translation>
    </message>
</context>
<context>
    <name>sonalto::ui::TagGroup</name>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Add &amp;ID3 tag</source>
        <translation>&amp;ID3-Tag schreiben</translation>
    </message>
    <message>
        <source>&amp;Keep ID3 tag</source>
        <translation>ID3-Tag be&amp;halten</translation>
    </message>
    <message>
        <source>&amp;No ID3 tag</source>
        <translation>K&amp;ein ID3-Tag</translation>
    </message>
    <message>
        <source>Edit ID3 &amp;tag</source>
        <translation>ID3-Tag bearbei&amp;ten</translation>
    </message>
</context>
</TS>
