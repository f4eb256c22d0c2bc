<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>BuildPanel</name>
    <message>
        <source>The check of this template found:

</source>
        <translation>La vérification de ce modèle a relevé :

</translation>
    </message>
    <message>
        <source>The check of this template found %1 things:

</source>
        <translation>La vérification de ce modèle a relevé %1 points :

</translation>
    </message>
    <message>
        <source>

… and %1 more (pelko-build --check lists them all).</source>
        <translation>

… et %1 autres (pelko-build --check les affiche tous).</translation>
    </message>
    <message>
        <source>Kind of document</source>
        <translation>Type de document</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Générer</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Modèles</translation>
    </message>
    <message>
        <source>Build the chosen template</source>
        <translation>Générer le document du modèle choisi</translation>
    </message>
    <message>
        <source>View the saved document</source>
        <translation>Afficher le document enregistré</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Fermer le panneau</translation>
    </message>
    <message>
        <source>Open the saved document with its program</source>
        <translation>Ouvrir le document enregistré avec son application</translation>
    </message>
    <message>
        <source>This file cannot be processed (%1). Please choose another file.</source>
        <translation>Ce fichier ne peut pas être traité (%1). Veuillez choisir un autre fichier.</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Générer un document</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>No program on this computer opens this address. You can copy it from here and open it elsewhere:

%1</source>
        <translation>Aucun programme de cet ordinateur n&apos;ouvre cette adresse. Vous pouvez la copier ici et l&apos;ouvrir ailleurs :

%1</translation>
    </message>
</context>
<context>
    <name>DocumentBuilder</name>
    <message>
        <source>Text document</source>
        <translation>Document texte</translation>
    </message>
    <message>
        <source>Web page</source>
        <translation>Page web</translation>
    </message>
    <message>
        <source>Word document</source>
        <translation>Document Word</translation>
    </message>
    <message>
        <source>PowerPoint presentation</source>
        <translation>Présentation PowerPoint</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Save the document</source>
        <translation>Enregistrer le document</translation>
    </message>
    <message>
        <source>|PDF document (*.pdf)|*.pdf</source>
        <translation>|Document PDF (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Converting the document to PDF with LibreOffice…</source>
        <translation>Conversion du document en PDF avec LibreOffice…</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Saving as PDF</source>
        <translation>Enregistrement en PDF</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Could not find configuration file. Please reinstall the program.</source>
        <translation>Le fichier de configuration est introuvable. Veuillez réinstaller le programme.</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>It holds no section with a question.</source>
        <translation>Il ne contient aucune section comportant une question.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>It could not be read.</source>
        <translation>Il n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>Could not open this presentation file. Please choose another file.</source>
        <translation>Impossible d&apos;ouvrir ce fichier de questions. Veuillez choisir un autre fichier.</translation>
    </message>
    <message>
        <source>%1 (empty project)</source>
        <translation>%1 (projet vide)</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your answers before closing?</source>
        <translation>Voulez-vous enregistrer les modifications de vos réponses avant de fermer ?</translation>
    </message>
    <message>
        <source>%1. %2: %3</source>
        <translation>%1. %2 : %3</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>These answers are not in the form their questions ask for, and the documents cannot read them:

%1

Go to the first of them? (No builds anyway.)</source>
        <translation>Ces réponses n’ont pas la forme que leurs questions demandent, et les documents ne peuvent pas les lire :

%1

Aller à la première ? (Non crée quand même le document.)</translation>
    </message>
    <message>
        <source>A document is built once every question has an answer. These have none yet:

%1

Go to the first of them?</source>
        <translation>Un document est créé dès que chaque question a une réponse. Celles-ci n’en ont pas encore :

%1

Aller à la première ?</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelko&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;A question wizard that writes documents.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelko&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Un assistant à questions qui rédige des documents.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;This edition: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Cette édition : %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Its questions and templates are in %1&lt;/p&gt;&lt;p&gt;Made with Qt %2.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ses questions et ses modèles sont dans %1&lt;/p&gt;&lt;p&gt;Réalisé avec Qt %2.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Pelko</source>
        <translation>À propos de Pelko</translation>
    </message>
    <message>
        <source>The edition&apos;s locale cannot be used. %1

Dates are asked as mm/dd/yyyy and numbers with a full stop.</source>
        <translation>Les paramètres régionaux de l’édition ne peuvent pas être utilisés. %1

Les dates sont donc demandées au format MM/JJ/AAAA et les nombres avec un point décimal.</translation>
    </message>
</context>
<context>
    <name>MessageDialogEx</name>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>No to all</source>
        <translation>Non à tout</translation>
    </message>
    <message>
        <source>Yes to all</source>
        <translation>Oui à tout</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Do not show again</source>
        <translation>Ne plus afficher</translation>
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
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Go to a question</source>
        <translation>Aller à une question</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Previous question</source>
        <translation>Question précédente</translation>
    </message>
    <message>
        <source>Next question</source>
        <translation>Question suivante</translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation>Question %1 sur %2</translation>
    </message>
</context>
<context>
    <name>ProjectCommands</name>
    <message>
        <source>Do you want to save the changes to your answers before loading another project?</source>
        <translation>Voulez-vous enregistrer les modifications de vos réponses avant d’ouvrir un autre projet ?</translation>
    </message>
    <message>
        <source>Project Files (*%1)|*%1</source>
        <translation>Fichiers de projet (*%1)|*%1</translation>
    </message>
    <message>
        <source>There is not enough memory to open &quot;%1&quot;.</source>
        <translation>La mémoire disponible ne suffit pas pour ouvrir « %1 ».</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read.</source>
        <translation>« %1 » n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; holds UTF-16 that is no text on line(s) %2. It was read as U+FFFD there, and the rest as it stands.</source>
        <translation>Le projet « %1 » contient à la ou aux lignes %2 de l’UTF-16 qui n’est pas du texte. Il y a été lu comme U+FFFD, et le reste tel quel.</translation>
    </message>
    <message>
        <source>Do you want to save the changes to your answers before starting a new project?</source>
        <translation>Voulez-vous enregistrer les modifications de vos réponses avant de commencer un nouveau projet ?</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; is no longer there. It was removed from the recent projects.</source>
        <translation>Le projet « %1 » n’existe plus. Il a été retiré des projets récents.</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Aucun projet récent</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 dans %2</translation>
    </message>
    <message>
        <source>Answers of documents built</source>
        <translation>Réponses des documents générés</translation>
    </message>
    <message>
        <source>Older answers</source>
        <translation>Réponses plus anciennes</translation>
    </message>
    <message>
        <source>Answers of %1, %2</source>
        <translation>Réponses de %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n times)</source>
        <translation>
            <numerusform>%1 (%n fois)</numerusform>
            <numerusform>%1 (%n fois)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n projects handed to the window could not be opened:</source>
        <translation>
            <numerusform>%n projet transmis à la fenêtre n’a pas pu être ouvert :</numerusform>
            <numerusform>%n projets transmis à la fenêtre n’ont pas pu être ouverts :</numerusform>
        </translation>
    </message>
    <message>
        <source>Pelko cannot keep your unsaved answers safe now: should it end before they are saved, they would be lost. Save the project to keep them.

%1</source>
        <translation>Pelko ne peut pas mettre vos réponses non enregistrées à l’abri pour le moment : s’il se fermait avant leur enregistrement, elles seraient perdues. Enregistrez le projet pour les conserver.

%1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>a new project</source>
        <translation>un nouveau projet</translation>
    </message>
    <message>
        <source>Edition: %1</source>
        <translation>Édition : %1</translation>
    </message>
    <message>
        <source>Project: %1</source>
        <translation>Projet : %1</translation>
    </message>
    <message>
        <source>Last changed: %1</source>
        <translation>Dernière modification : %1</translation>
    </message>
    <message>
        <source>Pelko ended without saving these answers.</source>
        <translation>Pelko s’est fermé sans enregistrer ces réponses.</translation>
    </message>
    <message>
        <source>Restore them? Ask Later keeps them for the next start.</source>
        <translation>Les restaurer ? « Plus tard » les garde pour le prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>&amp;Ne pas enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>A&amp;bandonner</translation>
    </message>
    <message>
        <source>Ask &amp;Later</source>
        <translation>Plus &amp;tard</translation>
    </message>
</context>
<context>
    <name>QuestionJumpBox</name>
    <message>
        <source>Question #:</source>
        <translation>Question n° :</translation>
    </message>
    <message>
        <source>Question number</source>
        <translation>Numéro de la question</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Choose a question to go to:</source>
        <translation>Aller à la question :</translation>
    </message>
    <message>
        <source>Please complete the project first</source>
        <translation>Veuillez d&apos;abord compléter le projet</translation>
    </message>
    <message>
        <source>There is no question %1; choose 1 to %2.</source>
        <translation>Il n&apos;y a pas de question %1 ; choisissez de 1 à %2.</translation>
    </message>
    <message>
        <source>Go to a question</source>
        <translation>Aller à une question</translation>
    </message>
</context>
<context>
    <name>QuestionPage</name>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Réponse</translation>
    </message>
    <message>
        <source>No questions to show</source>
        <translation>Aucune question à afficher</translation>
    </message>
    <message>
        <source>&lt;p&gt;The questions come from the file &lt;b&gt;%1&lt;/b&gt; in the edition&apos;s data folder, and it cannot be used. %2&lt;/p&gt;&lt;p&gt;The data folder is &lt;a href=&quot;%3&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;&lt;p&gt;In that file, each section starts with its name in round brackets, such as &lt;i&gt;(About you)&lt;/i&gt;, and each question below it is a line such as &lt;i&gt;name=What is your name?&lt;/i&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Les questions proviennent du fichier &lt;b&gt;%1&lt;/b&gt; du dossier de données de l&apos;édition, et ce fichier est inutilisable. %2&lt;/p&gt;&lt;p&gt;Le dossier de données est &lt;a href=&quot;%3&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;&lt;p&gt;Dans ce fichier, chaque section commence par son nom entre parenthèses, par exemple &lt;i&gt;(À propos de vous)&lt;/i&gt;, et chaque question en dessous est une ligne comme &lt;i&gt;name=Quel est votre nom ?&lt;/i&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>D</source>
        <comment>a digit of the day in a date form such as DD.MM.YYYY</comment>
        <translation>J</translation>
    </message>
    <message>
        <source>M</source>
        <comment>a digit of the month in a date form such as DD.MM.YYYY</comment>
        <translation>M</translation>
    </message>
    <message>
        <source>Y</source>
        <comment>a digit of the year in a date form such as DD.MM.YYYY</comment>
        <translation>A</translation>
    </message>
    <message>
        <source>Enter the date as %1</source>
        <translation>Saisissez la date au format %1</translation>
    </message>
    <message>
        <source>Enter a number such as %1</source>
        <translation>Saisissez un nombre, par exemple %1</translation>
    </message>
    <message>
        <source>Please enter a valid date as mm/dd/yyyy.</source>
        <translation>Veuillez saisir une date valide au format MM/JJ/AAAA.</translation>
    </message>
    <message>
        <source>Please enter a valid date as %1.</source>
        <translation>Veuillez saisir une date valide au format %1.</translation>
    </message>
    <message>
        <source>Please enter a valid number.</source>
        <translation>Veuillez saisir un nombre valide.</translation>
    </message>
    <message>
        <source>Please enter a valid number, such as %1.</source>
        <translation>Veuillez saisir un nombre valide, par exemple %1.</translation>
    </message>
    <message>
        <source>This answer is %L1 characters long, too long to edit here. The box shows its beginning; the answer stays as it is.</source>
        <translation>Cette réponse compte %L1 caractères, trop pour la modifier ici. La zone en montre le début ; la réponse reste telle quelle.</translation>
    </message>
    <message>
        <source>&amp;Clear the Answer</source>
        <translation>&amp;Effacer la réponse</translation>
    </message>
    <message>
        <source>Question %1 of %2. %3: %4</source>
        <translation>Question %1 sur %2. %3 : %4</translation>
    </message>
    <message>
        <source>This question needs an answer.</source>
        <translation>Cette question demande une réponse.</translation>
    </message>
    <message>
        <source>Every question has an answer. Build (%1) makes a document from them.</source>
        <translation>Chaque question a une réponse. Générer (%1) en fait un document.</translation>
    </message>
</context>
<context>
    <name>TCloseButton</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TJumpTrackBox</name>
    <message>
        <source>Slide to a number (Alt+Down)</source>
        <translation>Choisir un numéro avec le curseur (Alt+Bas)</translation>
    </message>
    <message>
        <source>Show the slider</source>
        <translation>Afficher le curseur</translation>
    </message>
    <message>
        <source>Slide to a number</source>
        <translation>Choisir un numéro avec le curseur</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Build</source>
        <translation>Générer</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>Tutoriels</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Save the answers</source>
        <translation>Enregistrer les réponses</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Générer un document</translation>
    </message>
    <message>
        <source>Frequently asked questions</source>
        <translation>Foire aux questions</translation>
    </message>
    <message>
        <source>Open the support page in your browser</source>
        <translation>Ouvrir la page d&apos;assistance dans votre navigateur</translation>
    </message>
    <message>
        <source>Open the frequently asked questions in your browser</source>
        <translation>Ouvrir la foire aux questions dans votre navigateur</translation>
    </message>
    <message>
        <source>Open the tutorials in your browser</source>
        <translation>Ouvrir les tutoriels dans votre navigateur</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Projets récents</translation>
    </message>
    <message>
        <source>Open a recent project</source>
        <translation>Ouvrir un projet récent</translation>
    </message>
    <message>
        <source>These questions have no answer yet:</source>
        <translation>Ces questions n’ont pas encore de réponse :</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Nouveau projet</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Ouvrir…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Enregistrer…</translation>
    </message>
    <message>
        <source>Save the answers as a project</source>
        <translation>Enregistrer les réponses comme projet</translation>
    </message>
    <message>
        <source>&amp;Build…</source>
        <translation>&amp;Générer…</translation>
    </message>
    <message>
        <source>Build a document</source>
        <translation>Générer un document</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Quit Pelko</source>
        <translation>Quitter Pelko</translation>
    </message>
    <message>
        <source>&amp;About Pelko</source>
        <translation>À &amp;propos de Pelko</translation>
    </message>
    <message>
        <source>About Pelko</source>
        <translation>À propos de Pelko</translation>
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
        <translation> ou </translation>
    </message>
</context>
</TS>
