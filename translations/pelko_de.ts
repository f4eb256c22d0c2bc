<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BuildPanel</name>
    <message>
        <source>The check of this template found:

</source>
        <translation>Die Prüfung dieser Vorlage hat Folgendes ergeben:

</translation>
    </message>
    <message>
        <source>The check of this template found %1 things:

</source>
        <translation>Die Prüfung dieser Vorlage hat %1 Befunde ergeben:

</translation>
    </message>
    <message>
        <source>

… and %1 more (pelko-build --check lists them all).</source>
        <translation>

… und %1 weitere (pelko-build --check führt alle auf).</translation>
    </message>
    <message>
        <source>Kind of document</source>
        <translation>Dokumentart</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansehen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Build the chosen template</source>
        <translation>Dokument aus der gewählten Vorlage erstellen</translation>
    </message>
    <message>
        <source>View the saved document</source>
        <translation>Das gespeicherte Dokument ansehen</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Bereich schließen</translation>
    </message>
    <message>
        <source>Open the saved document with its program</source>
        <translation>Das gespeicherte Dokument mit seinem Programm öffnen</translation>
    </message>
    <message>
        <source>This file cannot be processed (%1). Please choose another file.</source>
        <translation>Diese Datei kann nicht verarbeitet werden (%1). Bitte wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Ein Dokument erstellen</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>No program on this computer opens this address. You can copy it from here and open it elsewhere:

%1</source>
        <translation>Kein Programm auf diesem Computer öffnet diese Adresse. Sie können sie hier kopieren und anderswo öffnen:

%1</translation>
    </message>
</context>
<context>
    <name>DocumentBuilder</name>
    <message>
        <source>Text document</source>
        <translation>Textdokument</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Word document</source>
        <translation>Word-Dokument</translation>
    </message>
    <message>
        <source>PowerPoint presentation</source>
        <translation>PowerPoint-Präsentation</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Save the document</source>
        <translation>Dokument speichern</translation>
    </message>
    <message>
        <source>|PDF document (*.pdf)|*.pdf</source>
        <translation>|PDF-Dokument (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Converting the document to PDF with LibreOffice…</source>
        <translation>Das Dokument wird mit LibreOffice in PDF umgewandelt…</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Saving as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Could not find configuration file. Please reinstall the program.</source>
        <translation>Die Konfigurationsdatei wurde nicht gefunden. Bitte installieren Sie das Programm neu.</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>It holds no section with a question.</source>
        <translation>Sie enthält keinen Abschnitt mit einer Frage.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>It could not be read.</source>
        <translation>Sie konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not open this presentation file. Please choose another file.</source>
        <translation>Diese Fragendatei konnte nicht geöffnet werden. Bitte wählen Sie eine andere Datei.</translation>
    </message>
    <message>
        <source>%1 (empty project)</source>
        <translation>%1 (leeres Projekt)</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your answers before closing?</source>
        <translation>Möchten Sie die Änderungen an Ihren Antworten vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>%1. %2: %3</source>
        <translation>%1. %2: %3</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>These answers are not in the form their questions ask for, and the documents cannot read them:

%1

Go to the first of them? (No builds anyway.)</source>
        <translation>Diese Antworten haben nicht die Form, die ihre Fragen verlangen, und die Dokumente können sie nicht lesen:

%1

Zur ersten davon gehen? (Nein erstellt trotzdem.)</translation>
    </message>
    <message>
        <source>A document is built once every question has an answer. These have none yet:

%1

Go to the first of them?</source>
        <translation>Ein Dokument wird erstellt, sobald jede Frage eine Antwort hat. Diese haben noch keine:

%1

Zur ersten davon gehen?</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelko&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;A question wizard that writes documents.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelko&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Ein Frage-Assistent, der Dokumente schreibt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;This edition: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Diese Ausgabe: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Its questions and templates are in %1&lt;/p&gt;&lt;p&gt;Made with Qt %2.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ihre Fragen und Vorlagen liegen in %1&lt;/p&gt;&lt;p&gt;Erstellt mit Qt %2.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Pelko</source>
        <translation>Über Pelko</translation>
    </message>
    <message>
        <source>The edition&apos;s locale cannot be used. %1

Dates are asked as mm/dd/yyyy and numbers with a full stop.</source>
        <translation>Das Gebietsschema der Ausgabe kann nicht verwendet werden. %1

Daten werden daher als MM/TT/JJJJ abgefragt und Zahlen mit Punkt als Dezimaltrennzeichen.</translation>
    </message>
</context>
<context>
    <name>MessageDialogEx</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>No to all</source>
        <translation>Nein, keine</translation>
    </message>
    <message>
        <source>Yes to all</source>
        <translation>Ja, alle</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Do not show again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>MissingAnswers</name>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go to a question</source>
        <translation>Zu einer Frage springen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Previous question</source>
        <translation>Vorige Frage</translation>
    </message>
    <message>
        <source>Next question</source>
        <translation>Nächste Frage</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>Do you want to save the changes to your answers before loading another project?</source>
        <translation>Möchten Sie die Änderungen an Ihren Antworten speichern, bevor Sie ein anderes Projekt laden?</translation>
    </message>
    <message>
        <source>Project Files (*%1)|*%1</source>
        <translation>Projektdateien (*%1)|*%1</translation>
    </message>
    <message>
        <source>There is not enough memory to open &quot;%1&quot;.</source>
        <translation>Es ist nicht genug Arbeitsspeicher frei, um „%1“ zu öffnen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read.</source>
        <translation>„%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; holds UTF-16 that is no text on line(s) %2. It was read as U+FFFD there, and the rest as it stands.</source>
        <translation>Das Projekt „%1“ enthält in Zeile(n) %2 UTF-16, das kein Text ist. Es wurde dort als U+FFFD gelesen, der Rest wie er ist.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your answers before starting a new project?</source>
        <translation>Möchten Sie die Änderungen an Ihren Antworten speichern, bevor Sie ein neues Projekt beginnen?</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; is no longer there. It was removed from the recent projects.</source>
        <translation>Das Projekt „%1“ ist nicht mehr vorhanden. Es wurde aus den zuletzt verwendeten Projekten entfernt.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Keine zuletzt verwendeten Projekte</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Answers of documents built</source>
        <translation>Antworten erstellter Dokumente</translation>
    </message>
    <message>
        <source>Older answers</source>
        <translation>Ältere Antworten</translation>
    </message>
    <message>
        <source>Answers of %1, %2</source>
        <translation>Antworten von %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n times)</source>
        <translation>
            <numerusform>%1 (%n-mal)</numerusform>
            <numerusform>%1 (%n-mal)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n projects handed to the window could not be opened:</source>
        <translation>
            <numerusform>%n an das Fenster übergebenes Projekt konnte nicht geöffnet werden:</numerusform>
            <numerusform>%n an das Fenster übergebene Projekte konnten nicht geöffnet werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>Pelko cannot keep your unsaved answers safe now: should it end before they are saved, they would be lost. Save the project to keep them.

%1</source>
        <translation>Pelko kann Ihre nicht gespeicherten Antworten derzeit nicht sichern: Endet es, bevor sie gespeichert sind, gehen sie verloren. Speichern Sie das Projekt, um sie zu behalten.

%1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>a new project</source>
        <translation>ein neues Projekt</translation>
    </message>
    <message>
        <source>Edition: %1</source>
        <translation>Ausgabe: %1</translation>
    </message>
    <message>
        <source>Project: %1</source>
        <translation>Projekt: %1</translation>
    </message>
    <message>
        <source>Last changed: %1</source>
        <translation>Zuletzt geändert: %1</translation>
    </message>
    <message>
        <source>Pelko ended without saving these answers.</source>
        <translation>Pelko wurde beendet, ohne diese Antworten zu speichern.</translation>
    </message>
    <message>
        <source>Restore them? Ask Later keeps them for the next start.</source>
        <translation>Wiederherstellen? „Später fragen“ bewahrt sie für den nächsten Start auf.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>&amp;Nicht speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Ask &amp;Later</source>
        <translation>Später &amp;fragen</translation>
    </message>
</context>
<context>
    <name>QuestionJumpBox</name>
    <message>
        <source>Question #:</source>
        <translation>Frage Nr.:</translation>
    </message>
    <message>
        <source>Question number</source>
        <translation>Nummer der Frage</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Choose a question to go to:</source>
        <translation>Zu welcher Frage springen?</translation>
    </message>
    <message>
        <source>Please complete the project first</source>
        <translation>Bitte beantworten Sie zuerst alle Fragen</translation>
    </message>
    <message>
        <source>There is no question %1; choose 1 to %2.</source>
        <translation>Es gibt keine Frage %1; wählen Sie 1 bis %2.</translation>
    </message>
    <message>
        <source>Go to a question</source>
        <translation>Zu einer Frage springen</translation>
    </message>
</context>
<context>
    <name>QuestionPage</name>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>No questions to show</source>
        <translation>Keine Fragen vorhanden</translation>
    </message>
    <message>
        <source>&lt;p&gt;The questions come from the file &lt;b&gt;%1&lt;/b&gt; in the edition&apos;s data folder, and it cannot be used. %2&lt;/p&gt;&lt;p&gt;The data folder is &lt;a href=&quot;%3&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;&lt;p&gt;In that file, each section starts with its name in round brackets, such as &lt;i&gt;(About you)&lt;/i&gt;, and each question below it is a line such as &lt;i&gt;name=What is your name?&lt;/i&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Die Fragen stammen aus der Datei &lt;b&gt;%1&lt;/b&gt; im Datenordner der Ausgabe, und diese Datei ist nicht verwendbar. %2&lt;/p&gt;&lt;p&gt;Der Datenordner ist &lt;a href=&quot;%3&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;&lt;p&gt;In dieser Datei beginnt jeder Abschnitt mit seinem Namen in runden Klammern, etwa &lt;i&gt;(Über Sie)&lt;/i&gt;, und jede Frage darunter ist eine Zeile wie &lt;i&gt;name=Wie heißen Sie?&lt;/i&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>D</source>
        <comment>a digit of the day in a date form such as DD.MM.YYYY</comment>
        <translation>T</translation>
    </message>
    <message>
        <source>M</source>
        <comment>a digit of the month in a date form such as DD.MM.YYYY</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>Y</source>
        <comment>a digit of the year in a date form such as DD.MM.YYYY</comment>
        <translation>J</translation>
    </message>
    <message>
        <source>Enter the date as %1</source>
        <translation>Geben Sie das Datum als %1 ein</translation>
    </message>
    <message>
        <source>Enter a number such as %1</source>
        <translation>Geben Sie eine Zahl ein, etwa %1</translation>
    </message>
    <message>
        <source>Please enter a valid date as mm/dd/yyyy.</source>
        <translation>Bitte geben Sie ein gültiges Datum im Format MM/TT/JJJJ ein.</translation>
    </message>
    <message>
        <source>Please enter a valid date as %1.</source>
        <translation>Bitte geben Sie ein gültiges Datum im Format %1 ein.</translation>
    </message>
    <message>
        <source>Please enter a valid number.</source>
        <translation>Bitte geben Sie eine gültige Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter a valid number, such as %1.</source>
        <translation>Bitte geben Sie eine gültige Zahl ein, etwa %1.</translation>
    </message>
    <message>
        <source>This answer is %L1 characters long, too long to edit here. The box shows its beginning; the answer stays as it is.</source>
        <translation>Diese Antwort ist %L1 Zeichen lang, zu lang, um sie hier zu bearbeiten. Das Feld zeigt ihren Anfang; die Antwort bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>&amp;Clear the Answer</source>
        <translation>Antwort &amp;leeren</translation>
    </message>
    <message>
        <source>Question %1 of %2. %3: %4</source>
        <translation>Frage %1 von %2. %3: %4</translation>
    </message>
    <message>
        <source>This question needs an answer.</source>
        <translation>Diese Frage braucht eine Antwort.</translation>
    </message>
    <message>
        <source>Every question has an answer. Build (%1) makes a document from them.</source>
        <translation>Jede Frage hat eine Antwort. Erstellen (%1) macht daraus ein Dokument.</translation>
    </message>
</context>
<context>
    <name>TCloseButton</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>TJumpTrackBox</name>
    <message>
        <source>Slide to a number (Alt+Down)</source>
        <translation>Mit dem Schieberegler eine Nummer wählen (Alt+Unten)</translation>
    </message>
    <message>
        <source>Show the slider</source>
        <translation>Schieberegler anzeigen</translation>
    </message>
    <message>
        <source>Slide to a number</source>
        <translation>Mit dem Schieberegler eine Nummer wählen</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>Anleitungen</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Ein Projekt öffnen</translation>
    </message>
    <message>
        <source>Save the answers</source>
        <translation>Antworten speichern</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Ein Dokument erstellen</translation>
    </message>
    <message>
        <source>Frequently asked questions</source>
        <translation>Häufig gestellte Fragen</translation>
    </message>
    <message>
        <source>Open the support page in your browser</source>
        <translation>Die Support-Seite im Browser öffnen</translation>
    </message>
    <message>
        <source>Open the frequently asked questions in your browser</source>
        <translation>Die häufig gestellten Fragen im Browser öffnen</translation>
    </message>
    <message>
        <source>Open the tutorials in your browser</source>
        <translation>Die Anleitungen im Browser öffnen</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Zuletzt verwendete Projekte</translation>
    </message>
    <message>
        <source>Open a recent project</source>
        <translation>Ein zuletzt verwendetes Projekt öffnen</translation>
    </message>
    <message>
        <source>These questions have no answer yet:</source>
        <translation>Diese Fragen haben noch keine Antwort:</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>Ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Ein Projekt öffnen</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Speichern…</translation>
    </message>
    <message>
        <source>Save the answers as a project</source>
        <translation>Antworten als Projekt speichern</translation>
    </message>
    <message>
        <source>&amp;Build…</source>
        <translation>&amp;Erstellen…</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Ein Dokument erstellen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Das Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit Pelko</source>
        <translation>Pelko beenden</translation>
    </message>
    <message>
        <source>&amp;About Pelko</source>
        <translation>&amp;Über Pelko</translation>
    </message>
    <message>
        <source>About Pelko</source>
        <translation>Über Pelko</translation>
    </message>
</context>
<context>
    <name>WindowShortcuts</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
</context>
</TS>
