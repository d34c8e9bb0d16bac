<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>RemoteButtons</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume plus</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume moins</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>Chaîne plus</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>Chaîne moins</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Teletext</source>
        <translation>Télétexte</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Sous-titres</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Analogique</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scène</translation>
    </message>
    <message>
        <source>Wide</source>
        <translation>Format d&apos;image</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>i-Manual</source>
        <translation>i-Manual</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>Retour rapide</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avance rapide</translation>
    </message>
    <message>
        <source>Track ID</source>
        <translation>Track ID</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Previous channel</source>
        <translation>Chaîne précédente</translation>
    </message>
    <message>
        <source>Sync menu</source>
        <translation>Menu Sync</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Internet video</source>
        <translation>Vidéo Internet</translation>
    </message>
</context>
<context>
    <name>RemoteName</name>
    <message>
        <source>A remote&apos;s name cannot be empty.</source>
        <translation>Le nom d&apos;une télécommande ne peut pas être vide.</translation>
    </message>
    <message>
        <source>A remote&apos;s name has at most %1 characters.</source>
        <translation>Le nom d&apos;une télécommande compte au plus %1 caractères.</translation>
    </message>
    <message>
        <source>A remote&apos;s name starts with a letter and holds only letters, digits and underscores.</source>
        <translation>Le nom d&apos;une télécommande commence par une lettre et ne contient que des lettres, des chiffres et des tirets bas.</translation>
    </message>
</context>
<context>
    <name>StartMode</name>
    <message>
        <source>--remote may be given once only.</source>
        <translation>--remote ne peut être donné qu&apos;une seule fois.</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote.</source>
        <translation>--remote demande le nom d&apos;une télécommande.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>« %1 » n&apos;est pas un nom de télécommande : %2</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationServer</name>
    <message>
        <source>The caller does not run as the user of this Zappit.</source>
        <translation>L&apos;appelant ne s&apos;exécute pas sous l&apos;utilisateur de ce Zappit.</translation>
    </message>
    <message>
        <source>This client holds %1 objects already; release one first.</source>
        <translation>Ce client détient déjà %1 objets ; libérez-en un d&apos;abord.</translation>
    </message>
    <message>
        <source>Cannot publish the automation object</source>
        <translation>Impossible de publier l&apos;objet d&apos;automatisation</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationSetup</name>
    <message>
        <source>There are still active COM objects in this application.  One or more clients may have references to these objects, so manually closing this application may cause those client application(s) to fail.

Are you sure you want to close this application?</source>
        <translation>Des objets COM sont encore actifs dans cette application. Un ou plusieurs clients peuvent détenir des références à ces objets ; fermer manuellement cette application peut donc faire échouer ces applications clientes.

Voulez-vous vraiment fermer cette application ?</translation>
    </message>
    <message>
        <source>COM Server Warning</source>
        <translation>Avertissement du serveur COM</translation>
    </message>
</context>
<context>
    <name>zappit::CommandLineHelp</name>
    <message>
        <source>Usage: zappit [--remote NAME] [-AUTOMATION | -EMBEDDING]
       zappit [--remote NAME] -REGSERVER | -UNREGSERVER
A desktop remote control for Sony network TVs, Blu-ray players and AV receivers.

Switches (after - or /, in any case):
  -AUTOMATION, -EMBEDDING  start hidden for an automation client (the session bus does this)
  -REGSERVER               let the session bus start this executable for clients, and end
  -UNREGSERVER             undo -REGSERVER, and end
  --remote NAME            run the remote NAME, with settings, command files and bus name
                           (Zappit.SonyZappit.NAME) of its own; NAME is a letter, then
                           letters, digits or underscores, at most 32 in all
  --new-remote             ask for the name of a remote, then run it as --remote would
  --help, -h               show this text
  --version                show the version

Settings and command files: $XDG_CONFIG_HOME/zappit (an installed copy), or beside the
executable; a named remote&apos;s in remotes/NAME there. See zappit(1) and zappitctl(1).
</source>
        <translation>Usage : zappit [--remote NOM] [-AUTOMATION | -EMBEDDING]
        zappit [--remote NOM] -REGSERVER | -UNREGSERVER
Une télécommande de bureau pour les téléviseurs, lecteurs Blu-ray et amplificateurs AV réseau de Sony.

Options (après - ou /, en majuscules ou minuscules) :
  -AUTOMATION, -EMBEDDING  démarrer caché pour un client d&apos;automatisation (le bus de session le fait)
  -REGSERVER               permettre au bus de session de lancer ce programme pour les clients, puis terminer
  -UNREGSERVER             annuler -REGSERVER, puis terminer
  --remote NOM             lancer la télécommande NOM, avec ses propres réglages, fichiers de commandes
                           et nom de bus (Zappit.SonyZappit.NOM) ; NOM est une lettre, puis des
                           lettres, chiffres ou tirets bas, 32 caractères au plus
  --new-remote             demander le nom d&apos;une télécommande, puis la lancer comme --remote
  --help, -h               afficher ce texte
  --version                afficher la version

Réglages et fichiers de commandes : $XDG_CONFIG_HOME/zappit (copie installée), ou à côté de
l&apos;exécutable ; ceux d&apos;une télécommande nommée dans remotes/NOM. Voir zappit(1) et zappitctl(1).
</translation>
    </message>
</context>
<context>
    <name>zappit::CommandsFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Impossible d&apos;ouvrir le fichier %1</translation>
    </message>
</context>
<context>
    <name>zappit::DefaultCommandSet</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Error reading command list of the device.
Make sure Zappit is registered with your Sony device
and your network is functioning properly.</source>
        <translation>Erreur de lecture de la liste des commandes de l&apos;appareil.
Vérifiez que Zappit est enregistré auprès de votre appareil Sony
et que votre réseau fonctionne correctement.</translation>
    </message>
    <message>
        <source>Error reading default command list file.</source>
        <translation>Erreur de lecture du fichier de la liste de commandes par défaut.</translation>
    </message>
    <message>
        <source>Autodetection is ready.
If there are empty slots remained you can fill them manually
using the Get Command List menu item and copy/paste
the desired commands or you can try the default command sets.</source>
        <translation>La détection automatique est terminée.
S&apos;il reste des emplacements vides, vous pouvez les remplir à la main
avec l&apos;élément de menu « Obtenir la liste des commandes » et un copier-coller
des commandes voulues, ou essayer les jeux de commandes par défaut.</translation>
    </message>
    <message>
        <source>A command has no name.</source>
        <translation>Une commande n&apos;a pas de nom.</translation>
    </message>
    <message>
        <source>The command %1 has no value.</source>
        <translation>La commande %1 n&apos;a pas de valeur.</translation>
    </message>
    <message>
        <source>%1 answered with HTTP status %2.</source>
        <translation>%1 a répondu avec le statut HTTP %2.</translation>
    </message>
    <message>
        <source>%1 answered with no command list.</source>
        <translation>%1 a répondu sans liste de commandes.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceConnector</name>
    <message>
        <source>Cannot Initialize Remote Device !</source>
        <translation>Impossible d&apos;initialiser l&apos;appareil distant !</translation>
    </message>
    <message>
        <source>Cannot Initialize IRCC service !</source>
        <translation>Impossible d&apos;initialiser le service IRCC !</translation>
    </message>
    <message>
        <source>Cannot get Sony X_CERS URL !</source>
        <translation>Impossible d&apos;obtenir l&apos;URL X_CERS de Sony !</translation>
    </message>
    <message>
        <source>Cannot Register Device !</source>
        <translation>Impossible de s&apos;enregistrer auprès de l&apos;appareil !</translation>
    </message>
    <message>
        <source>Looking for the device...</source>
        <translation>Recherche de l&apos;appareil...</translation>
    </message>
    <message>
        <source>Reading the device&apos;s documents...</source>
        <translation>Lecture des documents de l&apos;appareil...</translation>
    </message>
    <message>
        <source>Registering with the device...</source>
        <translation>Enregistrement auprès de l&apos;appareil...</translation>
    </message>
    <message>
        <source>The device description names no X-CERS action list.</source>
        <translation>La description de l&apos;appareil ne nomme aucune liste d&apos;actions X-CERS.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceControlMenu</name>
    <message>
        <source>Power On</source>
        <translation>Allumer</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Entrées</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>The device did not answer.</source>
        <translation>L&apos;appareil n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>Asking the device...</source>
        <translation>Interrogation de l&apos;appareil…</translation>
    </message>
</context>
<context>
    <name>zappit::DevicePlatform</name>
    <message>
        <source>No time was left to ask %1</source>
        <translation>Plus de temps pour interroger %1</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSession</name>
    <message>
        <source>No device is connected.</source>
        <translation>Aucun appareil n&apos;est connecté.</translation>
    </message>
    <message>
        <source>The device has no REST service.</source>
        <translation>L&apos;appareil n&apos;a pas de service REST.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceTextExchange</name>
    <message>
        <source>The device has no text field open; the text was not sent.</source>
        <translation>L&apos;appareil n&apos;a aucun champ de texte ouvert ; le texte n&apos;a pas été envoyé.</translation>
    </message>
    <message>
        <source>The device refused the text (HTTP status %1).</source>
        <translation>L&apos;appareil a refusé le texte (statut HTTP %1).</translation>
    </message>
    <message>
        <source>The device did not answer; the text was not sent.</source>
        <translation>L&apos;appareil n&apos;a pas répondu ; le texte n&apos;a pas été envoyé.</translation>
    </message>
</context>
<context>
    <name>zappit::GUPnPDevice</name>
    <message>
        <source>The device %1 has no service %2</source>
        <translation>L&apos;appareil %1 n&apos;a pas de service %2</translation>
    </message>
</context>
<context>
    <name>zappit::HttpClient</name>
    <message>
        <source>Answer from %1 is larger than %2 bytes</source>
        <translation>La réponse de %1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>Timed out after %1 ms requesting %2</source>
        <translation>Délai dépassé après %1 ms en interrogeant %2</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>Impossible de se connecter à %1 : %2</translation>
    </message>
    <message>
        <source>Cannot request %1: not an http:// or https:// URL</source>
        <translation>Impossible d&apos;interroger %1 : ce n&apos;est pas une adresse http:// ou https://</translation>
    </message>
    <message>
        <source>Cannot request %1: too many redirects</source>
        <translation>Impossible d&apos;interroger %1 : trop de redirections</translation>
    </message>
    <message>
        <source>Request to %1 failed: %2</source>
        <translation>La requête à %1 a échoué : %2</translation>
    </message>
    <message>
        <source>Cannot create an HTTP request for %1</source>
        <translation>Impossible de créer une requête HTTP pour %1</translation>
    </message>
    <message>
        <source>Cannot request %1: invalid header %2</source>
        <translation>Impossible d&apos;interroger %1 : en-tête %2 invalide</translation>
    </message>
    <message>
        <source>Answer from %1 is encoded (%2); only a plain answer is read</source>
        <translation>La réponse de %1 est encodée (%2) ; seule une réponse simple est lue</translation>
    </message>
</context>
<context>
    <name>zappit::IniFile</name>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
</context>
<context>
    <name>zappit::JpegDecoder</name>
    <message>
        <source>The picture cannot be decoded: %1</source>
        <translation>L&apos;image ne peut pas être décodée : %1</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: no data.</source>
        <translation>L&apos;image ne peut pas être décodée : aucune donnée.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: its size %1 x %2 is too large.</source>
        <translation>L&apos;image ne peut pas être décodée : sa taille %1 x %2 est trop grande.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: out of memory.</source>
        <translation>L&apos;image ne peut pas être décodée : mémoire insuffisante.</translation>
    </message>
</context>
<context>
    <name>zappit::PairingWindow</name>
    <message>
        <source>Enter the PIN shown on %1:</source>
        <translation>Saisissez le code PIN affiché sur %1 :</translation>
    </message>
    <message>
        <source>Pairing</source>
        <translation>Appairage</translation>
    </message>
</context>
<context>
    <name>zappit::PopupMenu</name>
    <message>
        <source>Prev. Channel</source>
        <translation>Chaîne préc.</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Configuration de l&apos;appareil</translation>
    </message>
    <message>
        <source>Pre-Shared Key...</source>
        <translation>Clé prépartagée...</translation>
    </message>
    <message>
        <source>Wake Up Device</source>
        <translation>Réveiller l&apos;appareil</translation>
    </message>
    <message>
        <source>Command Setup</source>
        <translation>Configuration des commandes</translation>
    </message>
    <message>
        <source>Get Command List</source>
        <translation>Obtenir la liste des commandes</translation>
    </message>
    <message>
        <source>Get Device Doc.</source>
        <translation>Obtenir le doc. de l&apos;appareil</translation>
    </message>
    <message>
        <source>Register Server</source>
        <translation>Enregistrer le serveur</translation>
    </message>
    <message>
        <source>Unregister Server</source>
        <translation>Désenregistrer le serveur</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Text Input...</source>
        <translation>Saisie de texte...</translation>
    </message>
</context>
<context>
    <name>zappit::RemotesMenu</name>
    <message>
        <source>Remotes</source>
        <translation>Télécommandes</translation>
    </message>
    <message>
        <source>Default Remote</source>
        <translation>Télécommande par défaut</translation>
    </message>
    <message>
        <source>New Remote...</source>
        <translation>Nouvelle télécommande...</translation>
    </message>
    <message>
        <source>Name of the new remote (a letter, then letters, digits or underscores, at most 32):</source>
        <translation>Nom de la nouvelle télécommande (une lettre, puis des lettres, chiffres ou tirets bas, 32 au plus) :</translation>
    </message>
    <message>
        <source>New Remote</source>
        <translation>Nouvelle télécommande</translation>
    </message>
    <message>
        <source>Cannot start the remote %1.</source>
        <translation>Impossible de lancer la télécommande %1.</translation>
    </message>
</context>
<context>
    <name>zappit::RestAnswers</name>
    <message>
        <source>The device&apos;s command list is not JSON.</source>
        <translation>La liste de commandes de l&apos;appareil n&apos;est pas du JSON.</translation>
    </message>
    <message>
        <source>The device refused to give its command list.</source>
        <translation>L&apos;appareil a refusé de donner sa liste de commandes.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no command list.</source>
        <translation>La réponse de l&apos;appareil ne contient aucune liste de commandes.</translation>
    </message>
    <message>
        <source>The device&apos;s command list is too long.</source>
        <translation>La liste de commandes de l&apos;appareil est trop longue.</translation>
    </message>
</context>
<context>
    <name>zappit::RestControlAnswers</name>
    <message>
        <source>The device&apos;s answer is not one of its REST service (HTTP status %1).</source>
        <translation>La réponse de l&apos;appareil ne vient pas de son service REST (statut HTTP %1).</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no power status.</source>
        <translation>La réponse de l&apos;appareil ne contient aucun état d&apos;alimentation.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of inputs.</source>
        <translation>La réponse de l&apos;appareil ne contient aucune liste d&apos;entrées.</translation>
    </message>
    <message>
        <source>The device&apos;s list of inputs is too long.</source>
        <translation>La liste des entrées de l&apos;appareil est trop longue.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of apps.</source>
        <translation>La réponse de l&apos;appareil ne contient aucune liste d&apos;applications.</translation>
    </message>
    <message>
        <source>The device&apos;s list of apps is too long.</source>
        <translation>La liste des applications de l&apos;appareil est trop longue.</translation>
    </message>
    <message>
        <source>The screen is off: turn it on first.</source>
        <translation>L&apos;écran est éteint : allumez-le d&apos;abord.</translation>
    </message>
    <message>
        <source>The device has no such input or app.</source>
        <translation>L&apos;appareil n&apos;a pas cette entrée ou cette application.</translation>
    </message>
    <message>
        <source>The device does not offer this.</source>
        <translation>L&apos;appareil ne propose pas cela.</translation>
    </message>
    <message>
        <source>The device cannot do this now.</source>
        <translation>L&apos;appareil ne peut pas faire cela maintenant.</translation>
    </message>
    <message>
        <source>The device refused: pair with it again.</source>
        <translation>L&apos;appareil a refusé : appairez-le à nouveau.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>L&apos;appareil a répondu avec l&apos;erreur %1.</translation>
    </message>
    <message>
        <source>The device answered with error %1: %2</source>
        <translation>L&apos;appareil a répondu avec l&apos;erreur %1 : %2</translation>
    </message>
</context>
<context>
    <name>zappit::RestPairing</name>
    <message>
        <source>The device refused the pairing: error %1 %2</source>
        <translation>L&apos;appareil a refusé l&apos;appairage : erreur %1 %2</translation>
    </message>
    <message>
        <source>The device answered the pairing with HTTP %1.</source>
        <translation>L&apos;appareil a répondu à l&apos;appairage par HTTP %1.</translation>
    </message>
    <message>
        <source>The device answered the PIN with HTTP %1.</source>
        <translation>L&apos;appareil a répondu au code PIN par HTTP %1.</translation>
    </message>
</context>
<context>
    <name>zappit::ServiceRegistration</name>
    <message>
        <source>Error creating system registry entry</source>
        <translation>Erreur lors de la création de l&apos;entrée dans le registre du système</translation>
    </message>
    <message>
        <source>The interface description %1 is missing from the program</source>
        <translation>La description d&apos;interface %1 manque dans le programme</translation>
    </message>
    <message>
        <source>The program&apos;s path cannot be written into a service file: %1</source>
        <translation>Le chemin du programme ne peut pas être écrit dans un fichier de service : %1</translation>
    </message>
    <message>
        <source>Cannot remove the automation server&apos;s registration</source>
        <translation>Impossible de supprimer l&apos;enregistrement du serveur d&apos;automatisation</translation>
    </message>
</context>
<context>
    <name>zappit::SoapActionClient</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 a échoué : %2</translation>
    </message>
    <message>
        <source>invalid action, argument name or service type</source>
        <translation>action, nom d&apos;argument ou type de service invalide</translation>
    </message>
    <message>
        <source>invalid header</source>
        <translation>en-tête invalide</translation>
    </message>
    <message>
        <source>cannot create an HTTP request</source>
        <translation>impossible de créer une requête HTTP</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>la réponse dépasse %1 octets</translation>
    </message>
    <message>
        <source>no connection to %1 within %2 ms</source>
        <translation>pas de connexion à %1 en %2 ms</translation>
    </message>
    <message>
        <source>The device did not answer %1 within %2 ms</source>
        <translation>L&apos;appareil n&apos;a pas répondu à %1 en %2 ms</translation>
    </message>
    <message>
        <source>the answer is encoded (%1)</source>
        <translation>la réponse est encodée (%1)</translation>
    </message>
    <message>
        <source>the device&apos;s answer is not a SOAP response</source>
        <translation>la réponse de l&apos;appareil n&apos;est pas une réponse SOAP</translation>
    </message>
    <message>
        <source>the device answered HTTP status 500 without a UPnP error</source>
        <translation>l&apos;appareil a répondu avec le statut HTTP 500 sans erreur UPnP</translation>
    </message>
    <message>
        <source>%1 failed: the device answered HTTP status %2</source>
        <translation>%1 a échoué : l&apos;appareil a répondu avec le statut HTTP %2</translation>
    </message>
    <message>
        <source>the device answered HTTP status %1</source>
        <translation>l&apos;appareil a répondu avec le statut HTTP %1</translation>
    </message>
</context>
<context>
    <name>zappit::TextInputWindow</name>
    <message>
        <source>Text Input Window</source>
        <translation>Saisie de texte</translation>
    </message>
    <message>
        <source>Send Text</source>
        <translation>Envoyer le texte</translation>
    </message>
    <message>
        <source>Text of the device&apos;s input field</source>
        <translation>Texte du champ de saisie de l&apos;appareil</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSelectionWindow</name>
    <message>
        <source>Initializing...</source>
        <translation>Initialisation...</translation>
    </message>
    <message>
        <source>Select Your SONY Device:</source>
        <translation>Choisissez votre appareil SONY :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Address...</source>
        <translation>Adresse...</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>IP address, host name or description URL of the device:</source>
        <translation>Adresse IP, nom d&apos;hôte ou URL de description de l&apos;appareil :</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Configuration de l&apos;appareil</translation>
    </message>
    <message>
        <source>Cannot Find any Devices! Check your Network.</source>
        <translation>Aucun appareil trouvé ! Vérifiez votre réseau.</translation>
    </message>
    <message>
        <source>No device description was found at %1.</source>
        <translation>Aucune description d&apos;appareil n&apos;a été trouvée à %1.</translation>
    </message>
</context>
<context>
    <name>zappit::CommandListViewer</name>
    <message>
        <source>IRCC Commandlist for </source>
        <translation>Liste des commandes IRCC de </translation>
    </message>
    <message>
        <source>Device document for </source>
        <translation>Document de l&apos;appareil </translation>
    </message>
    <message>
        <source>Device&apos;s answer</source>
        <translation>Réponse de l&apos;appareil</translation>
    </message>
</context>
<context>
    <name>zappit::CommandEditorWindow</name>
    <message>
        <source>IRCC Command Editor</source>
        <translation>Éditeur de commandes IRCC</translation>
    </message>
    <message>
        <source>Test Command:</source>
        <translation>Tester la commande :</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Bravia</source>
        <translation>Bravia</translation>
    </message>
    <message>
        <source>BD Player</source>
        <translation>Lecteur BD</translation>
    </message>
    <message>
        <source>AV Receiver</source>
        <translation>Ampli AV</translation>
    </message>
    <message>
        <source>Autodetect</source>
        <translation>Détection auto</translation>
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
        <source>Bravia
Default</source>
        <translation>Bravia
par défaut</translation>
    </message>
    <message>
        <source>BD Player
Default</source>
        <translation>Lecteur BD
par défaut</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>The commands could not be saved; they are used until Zappit ends.
</source>
        <translation>Les commandes n&apos;ont pas pu être enregistrées ; elles restent en usage jusqu&apos;à la fin de Zappit.
</translation>
    </message>
    <message>
        <source>Commands, first group</source>
        <translation>Commandes, premier groupe</translation>
    </message>
    <message>
        <source>Commands, second group</source>
        <translation>Commandes, second groupe</translation>
    </message>
</context>
<context>
    <name>zappit::AboutWindow</name>
    <message>
        <source>Questions and problem reports</source>
        <translation>Questions et signalement de problèmes</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Faire un don</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>If Zappit is useful to you, please consider a donation</source>
        <translation>Si Zappit vous est utile, pensez à faire un don</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationObject</name>
    <message>
        <source>Too many calls of this client are waiting; this one was not carried out.</source>
        <translation>Trop d&apos;appels de ce client sont en attente ; celui-ci n&apos;a pas été exécuté.</translation>
    </message>
    <message>
        <source>Too many calls are waiting; this one was not carried out.</source>
        <translation>Trop d&apos;appels sont en attente ; celui-ci n&apos;a pas été exécuté.</translation>
    </message>
    <message>
        <source>The call waited longer than its caller waits for an answer; it was not carried out.</source>
        <translation>L&apos;appel a attendu plus longtemps que son appelant n&apos;attend une réponse ; il n&apos;a pas été exécuté.</translation>
    </message>
    <message>
        <source>The argument is longer than %1 bytes.</source>
        <translation>L&apos;argument dépasse %1 octets.</translation>
    </message>
    <message>
        <source>Only the client that created this object may release it.</source>
        <translation>Seul le client qui a créé cet objet peut le libérer.</translation>
    </message>
</context>
<context>
    <name>zappit::RemoteWindow</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Pre-Shared Key</source>
        <translation>Clé prépartagée</translation>
    </message>
    <message>
        <source>Pre-shared key set on the device (empty: none):</source>
        <translation>Clé prépartagée définie sur l&apos;appareil (vide : aucune) :</translation>
    </message>
    <message>
        <source>Waking up... %1 s</source>
        <translation>Réveil... %1 s</translation>
    </message>
    <message>
        <source>The device refused the command. Pair with it again?</source>
        <translation>L&apos;appareil a refusé la commande. L&apos;appairer à nouveau ?</translation>
    </message>
    <message>
        <source>The device&apos;s MAC address is not known: connect to it once while it is on, then it can be woken.</source>
        <translation>L&apos;adresse MAC de l&apos;appareil n&apos;est pas connue : connectez-vous-y une fois pendant qu&apos;il est allumé, il pourra ensuite être réveillé.</translation>
    </message>
    <message>
        <source>The device did not wake up.</source>
        <translation>L&apos;appareil ne s&apos;est pas réveillé.</translation>
    </message>
    <message>
        <source>Waking the device was cancelled.</source>
        <translation>Le réveil de l&apos;appareil a été annulé.</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Télécommande</translation>
    </message>
    <message>
        <source>Cannot save the pairing to %1: %2</source>
        <translation>Impossible d&apos;enregistrer l&apos;appairage dans %1 : %2</translation>
    </message>
    <message>
        <source>The device is on, but Zappit is not paired with it: enter the PIN it shows.</source>
        <translation>L&apos;appareil est allumé, mais Zappit n&apos;est pas appairé avec lui : saisissez le code PIN qu&apos;il affiche.</translation>
    </message>
</context>
<context>
    <name>zappit::TvControl</name>
    <message>
        <source>The device does not offer this: it has no REST service.</source>
        <translation>L&apos;appareil ne propose pas cela : il n&apos;a pas de service REST.</translation>
    </message>
    <message>
        <source>No device is connected: it is off already, or out of reach.</source>
        <translation>Aucun appareil n&apos;est connecté : il est déjà éteint ou hors de portée.</translation>
    </message>
    <message>
        <source>The device does not answer, so it is not known to be on: nothing was sent, since its Power code would switch it on.</source>
        <translation>L&apos;appareil ne répond pas, on ne sait donc pas s&apos;il est allumé : rien n&apos;a été envoyé, car son code Power l&apos;allumerait.</translation>
    </message>
    <message>
        <source>The device lists no Power OFF code and no Power code is known.</source>
        <translation>L&apos;appareil n&apos;indique aucun code Power OFF et aucun code Power n&apos;est connu.</translation>
    </message>
    <message>
        <source>The device&apos;s description is not known.</source>
        <translation>La description de l&apos;appareil n&apos;est pas connue.</translation>
    </message>
    <message>
        <source>The device did not give its description (HTTP status %1).</source>
        <translation>L&apos;appareil n&apos;a pas donné sa description (statut HTTP %1).</translation>
    </message>
    <message>
        <source>The device has no input named &quot;%1&quot;.</source>
        <translation>L&apos;appareil n&apos;a aucune entrée nommée « %1 ».</translation>
    </message>
    <message>
        <source>The device has no app named &quot;%1&quot;.</source>
        <translation>L&apos;appareil n&apos;a aucune application nommée « %1 ».</translation>
    </message>
</context>
<context>
    <name>zappit::UpnpNetwork</name>
    <message>
        <source>Cannot use the network interface %1 for UPnP: it has no IPv4 address</source>
        <translation>Impossible d&apos;utiliser l&apos;interface réseau %1 pour UPnP : elle n&apos;a pas d&apos;adresse IPv4</translation>
    </message>
    <message>
        <source>Cannot use the network interface %1 for UPnP: %2</source>
        <translation>Impossible d&apos;utiliser l&apos;interface réseau %1 pour UPnP : %2</translation>
    </message>
</context>
<context>
    <name>zappit::WakeOnLan</name>
    <message>
        <source>Cannot open a socket for the wake-up packet.</source>
        <translation>Impossible d&apos;ouvrir un socket pour le paquet de réveil.</translation>
    </message>
</context>
<context>
    <name>zappit::XmlElement</name>
    <message>
        <source>The element %1 has no content</source>
        <translation>L&apos;élément %1 n&apos;a pas de contenu</translation>
    </message>
</context>
<context>
    <name>zappitctl</name>
    <message>
        <source>Usage: zappitctl [--remote NAME] COMMAND [ARGUMENT]
Drives the Zappit remote over the session bus; the bus starts a hidden Zappit when none runs.

  --remote NAME  drive the named remote (zappit --remote NAME) instead of the default one

Commands:
  press NAME   send the code of the command slot NAME (any case), e.g. press VolumeUp
  send CODE    send an IRCC code as it stands, e.g. send AAAAAQAAAAEAAAASAw==
  get NAME     print the code of the command slot NAME, or - when no slot has that name
  hide         hide the remote&apos;s window
  show         show the remote&apos;s window
  wake         wake the remote&apos;s device from standby (Wake-on-LAN) and wait until it is connected
  power on|off switch the device on or off, knowing its state (REST, the codes its description
               lists, or Wake-on-LAN); never a blind toggle
  power status print active, standby, off (no answer) or unknown (no REST service)
  input [NAME] list the device&apos;s inputs one a line, or switch to NAME (label, title or URI)
  app [NAME]   list the device&apos;s apps one a line, or start NAME (title or URI)
  --help       show this text
  --version    show the version

Exit status: 0 done; 1 the device refused, no device is connected, no command has that
name or the device could not be woken; 2 wrong usage (an argument over 4096 bytes
included); 3 the remote cannot be reached or is too busy to carry out the command; 4 the
device did not answer.
</source>
        <translation>Usage : zappitctl [--remote NOM] COMMANDE [ARGUMENT]
Pilote la télécommande Zappit par le bus de session ; si aucune ne tourne, le bus lance un
Zappit caché.

  --remote NOM  piloter la télécommande nommée (zappit --remote NOM) au lieu de celle par défaut

Commandes :
  press NOM    envoyer le code de l&apos;emplacement de commande NOM (majuscules ou minuscules),
               p. ex. press VolumeUp
  send CODE    envoyer un code IRCC tel quel, p. ex. send AAAAAQAAAAEAAAASAw==
  get NOM      afficher le code de l&apos;emplacement NOM, ou - si aucun emplacement ne porte ce nom
  hide         masquer la fenêtre de la télécommande
  show         afficher la fenêtre de la télécommande
  wake         sortir l&apos;appareil de la télécommande de la veille (Wake-on-LAN) et attendre
               qu&apos;il soit connecté
  power on|off allumer ou éteindre l&apos;appareil en connaissant son état (REST, les codes de sa
               description, ou Wake-on-LAN) ; jamais une bascule à l&apos;aveugle
  power status afficher active, standby, off (pas de réponse) ou unknown (pas de service REST)
  input [NOM]  lister les entrées de l&apos;appareil, une par ligne, ou passer à NOM (libellé,
               titre ou URI)
  app [NOM]    lister les applications de l&apos;appareil, une par ligne, ou lancer NOM (titre ou URI)
  --help       afficher ce texte
  --version    afficher la version

Code de sortie : 0 fait ; 1 l&apos;appareil a refusé, aucun appareil n&apos;est connecté, aucune commande
ne porte ce nom ou l&apos;appareil n&apos;a pas pu être réveillé ; 2 mauvais usage (y compris un argument
de plus de 4096 octets) ; 3 la télécommande est injoignable ou trop occupée pour exécuter la
commande ; 4 l&apos;appareil n&apos;a pas répondu.
</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote</source>
        <translation>--remote demande le nom d&apos;une télécommande</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>« %1 » n&apos;est pas un nom de télécommande : %2</translation>
    </message>
    <message>
        <source>no command for &quot;%1&quot;: no slot has that name, or it holds none</source>
        <translation>aucune commande pour « %1 » : aucun emplacement ne porte ce nom, ou il est vide</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: %1</source>
        <translation>impossible de joindre la télécommande Zappit : %1</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: unexpected reply signature &quot;%1&quot;</source>
        <translation>impossible de joindre la télécommande Zappit : signature de réponse inattendue « %1 »</translation>
    </message>
    <message>
        <source>the remote did not carry out the command: %1</source>
        <translation>la télécommande n&apos;a pas exécuté la commande : %1</translation>
    </message>
    <message>
        <source>the device refused the command: %1</source>
        <translation>l&apos;appareil a refusé la commande : %1</translation>
    </message>
    <message>
        <source>the remote has no device connected</source>
        <translation>aucun appareil n&apos;est connecté à la télécommande</translation>
    </message>
    <message>
        <source>cannot wake the device: %1</source>
        <translation>impossible de réveiller l&apos;appareil : %1</translation>
    </message>
    <message>
        <source>cannot wake the device</source>
        <translation>impossible de réveiller l&apos;appareil</translation>
    </message>
    <message>
        <source>cannot switch the device on: %1</source>
        <translation>impossible d&apos;allumer l&apos;appareil : %1</translation>
    </message>
    <message>
        <source>cannot switch the device off: %1</source>
        <translation>impossible d&apos;éteindre l&apos;appareil : %1</translation>
    </message>
    <message>
        <source>the remote has no device to switch</source>
        <translation>la télécommande n&apos;a aucun appareil à allumer ou éteindre</translation>
    </message>
    <message>
        <source>cannot list the inputs: %1</source>
        <translation>impossible de lister les entrées : %1</translation>
    </message>
    <message>
        <source>cannot list the apps: %1</source>
        <translation>impossible de lister les applications : %1</translation>
    </message>
    <message>
        <source>cannot switch the input: %1</source>
        <translation>impossible de changer d&apos;entrée : %1</translation>
    </message>
    <message>
        <source>cannot start the app: %1</source>
        <translation>impossible de lancer l&apos;application : %1</translation>
    </message>
</context>
</TS>
