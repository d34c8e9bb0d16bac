<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>RemoteButtons</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>Kanal hoch</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>Kanal runter</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Teletext</source>
        <translation>Videotext</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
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
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Programmführer</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Analog</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Szene</translation>
    </message>
    <message>
        <source>Wide</source>
        <translation>Bildformat</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>i-Manual</source>
        <translation>i-Manual</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>Zurückspulen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorspulen</translation>
    </message>
    <message>
        <source>Track ID</source>
        <translation>Track ID</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorheriges</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächstes</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Previous channel</source>
        <translation>Vorheriger Kanal</translation>
    </message>
    <message>
        <source>Sync menu</source>
        <translation>Sync-Menü</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Internet video</source>
        <translation>Internet-Video</translation>
    </message>
</context>
<context>
    <name>RemoteName</name>
    <message>
        <source>A remote&apos;s name cannot be empty.</source>
        <translation>Der Name einer Fernbedienung darf nicht leer sein.</translation>
    </message>
    <message>
        <source>A remote&apos;s name has at most %1 characters.</source>
        <translation>Der Name einer Fernbedienung hat höchstens %1 Zeichen.</translation>
    </message>
    <message>
        <source>A remote&apos;s name starts with a letter and holds only letters, digits and underscores.</source>
        <translation>Der Name einer Fernbedienung beginnt mit einem Buchstaben und enthält nur Buchstaben, Ziffern und Unterstriche.</translation>
    </message>
</context>
<context>
    <name>StartMode</name>
    <message>
        <source>--remote may be given once only.</source>
        <translation>--remote darf nur einmal angegeben werden.</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote.</source>
        <translation>--remote braucht den Namen einer Fernbedienung.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>„%1“ ist kein Name einer Fernbedienung: %2</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationServer</name>
    <message>
        <source>The caller does not run as the user of this Zappit.</source>
        <translation>Der Aufrufer läuft nicht als Benutzer dieses Zappit.</translation>
    </message>
    <message>
        <source>This client holds %1 objects already; release one first.</source>
        <translation>Dieser Client hält schon %1 Objekte; geben Sie zuerst eines frei.</translation>
    </message>
    <message>
        <source>Cannot publish the automation object</source>
        <translation>Das Automatisierungsobjekt lässt sich nicht veröffentlichen</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationSetup</name>
    <message>
        <source>There are still active COM objects in this application.  One or more clients may have references to these objects, so manually closing this application may cause those client application(s) to fail.

Are you sure you want to close this application?</source>
        <translation>In dieser Anwendung sind noch COM-Objekte aktiv. Ein oder mehrere Clients können Verweise auf diese Objekte halten, daher kann das Schließen dieser Anwendung zum Fehlschlagen dieser Client-Anwendung(en) führen.

Möchten Sie diese Anwendung wirklich schließen?</translation>
    </message>
    <message>
        <source>COM Server Warning</source>
        <translation>COM-Server-Warnung</translation>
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
        <translation>Aufruf: zappit [--remote NAME] [-AUTOMATION | -EMBEDDING]
        zappit [--remote NAME] -REGSERVER | -UNREGSERVER
Eine Fernbedienung für den Desktop, für Sony-Netzwerkfernseher, Blu-ray-Player und AV-Receiver.

Schalter (nach - oder /, in beliebiger Schreibung):
  -AUTOMATION, -EMBEDDING  verborgen für einen Automatisierungs-Client starten (das tut der Sitzungsbus)
  -REGSERVER               den Sitzungsbus dieses Programm für Clients starten lassen, dann beenden
  -UNREGSERVER             -REGSERVER rückgängig machen, dann beenden
  --remote NAME            die Fernbedienung NAME starten, mit eigenen Einstellungen, Befehlsdateien
                           und eigenem Busnamen (Zappit.SonyZappit.NAME); NAME ist ein Buchstabe,
                           dann Buchstaben, Ziffern oder Unterstriche, höchstens 32 insgesamt
  --new-remote             nach dem Namen einer Fernbedienung fragen, dann sie wie mit --remote starten
  --help, -h               diesen Text zeigen
  --version                die Version zeigen

Einstellungen und Befehlsdateien: $XDG_CONFIG_HOME/zappit (installierte Kopie) oder neben dem
Programm; die einer benannten Fernbedienung dort in remotes/NAME. Siehe zappit(1) und zappitctl(1).
</translation>
    </message>
</context>
<context>
    <name>zappit::CommandsFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 lässt sich nicht öffnen</translation>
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
        <translation>Fehler beim Lesen der Befehlsliste des Geräts.
Stellen Sie sicher, dass Zappit bei Ihrem Sony-Gerät registriert ist
und Ihr Netzwerk einwandfrei funktioniert.</translation>
    </message>
    <message>
        <source>Error reading default command list file.</source>
        <translation>Fehler beim Lesen der Datei mit der Standard-Befehlsliste.</translation>
    </message>
    <message>
        <source>Autodetection is ready.
If there are empty slots remained you can fill them manually
using the Get Command List menu item and copy/paste
the desired commands or you can try the default command sets.</source>
        <translation>Die automatische Erkennung ist fertig.
Sind Plätze leer geblieben, können Sie sie von Hand füllen:
mit dem Menüpunkt „Befehlsliste abrufen“ und Kopieren/Einfügen
der gewünschten Befehle, oder Sie versuchen die Standard-Befehlssätze.</translation>
    </message>
    <message>
        <source>A command has no name.</source>
        <translation>Ein Befehl hat keinen Namen.</translation>
    </message>
    <message>
        <source>The command %1 has no value.</source>
        <translation>Der Befehl %1 hat keinen Wert.</translation>
    </message>
    <message>
        <source>%1 answered with HTTP status %2.</source>
        <translation>%1 hat mit dem HTTP-Status %2 geantwortet.</translation>
    </message>
    <message>
        <source>%1 answered with no command list.</source>
        <translation>%1 hat ohne Befehlsliste geantwortet.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceConnector</name>
    <message>
        <source>Cannot Initialize Remote Device !</source>
        <translation>Das entfernte Gerät kann nicht initialisiert werden!</translation>
    </message>
    <message>
        <source>Cannot Initialize IRCC service !</source>
        <translation>Der IRCC-Dienst kann nicht initialisiert werden!</translation>
    </message>
    <message>
        <source>Cannot get Sony X_CERS URL !</source>
        <translation>Die Sony-X_CERS-URL ist nicht abrufbar!</translation>
    </message>
    <message>
        <source>Cannot Register Device !</source>
        <translation>Registrierung beim Gerät nicht möglich!</translation>
    </message>
    <message>
        <source>Looking for the device...</source>
        <translation>Gerät wird gesucht...</translation>
    </message>
    <message>
        <source>Reading the device&apos;s documents...</source>
        <translation>Dokumente des Geräts werden gelesen...</translation>
    </message>
    <message>
        <source>Registering with the device...</source>
        <translation>Registrierung beim Gerät...</translation>
    </message>
    <message>
        <source>The device description names no X-CERS action list.</source>
        <translation>Die Gerätebeschreibung nennt keine X-CERS-Aktionsliste.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceControlMenu</name>
    <message>
        <source>Power On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Eingänge</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>The device did not answer.</source>
        <translation>Das Gerät hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>Asking the device...</source>
        <translation>Das Gerät wird gefragt …</translation>
    </message>
</context>
<context>
    <name>zappit::DevicePlatform</name>
    <message>
        <source>No time was left to ask %1</source>
        <translation>Es blieb keine Zeit, %1 abzufragen</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSession</name>
    <message>
        <source>No device is connected.</source>
        <translation>Kein Gerät ist verbunden.</translation>
    </message>
    <message>
        <source>The device has no REST service.</source>
        <translation>Das Gerät hat keinen REST-Dienst.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceTextExchange</name>
    <message>
        <source>The device has no text field open; the text was not sent.</source>
        <translation>Am Gerät ist kein Textfeld geöffnet; der Text wurde nicht gesendet.</translation>
    </message>
    <message>
        <source>The device refused the text (HTTP status %1).</source>
        <translation>Das Gerät hat den Text abgelehnt (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>The device did not answer; the text was not sent.</source>
        <translation>Das Gerät hat nicht geantwortet; der Text wurde nicht gesendet.</translation>
    </message>
</context>
<context>
    <name>zappit::GUPnPDevice</name>
    <message>
        <source>The device %1 has no service %2</source>
        <translation>Das Gerät %1 hat keinen Dienst %2</translation>
    </message>
</context>
<context>
    <name>zappit::HttpClient</name>
    <message>
        <source>Answer from %1 is larger than %2 bytes</source>
        <translation>Die Antwort von %1 ist größer als %2 Bytes</translation>
    </message>
    <message>
        <source>Timed out after %1 ms requesting %2</source>
        <translation>Zeitüberschreitung nach %1 ms bei der Anfrage an %2</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>Keine Verbindung zu %1: %2</translation>
    </message>
    <message>
        <source>Cannot request %1: not an http:// or https:// URL</source>
        <translation>%1 lässt sich nicht anfragen: keine http://- oder https://-Adresse</translation>
    </message>
    <message>
        <source>Cannot request %1: too many redirects</source>
        <translation>%1 lässt sich nicht anfragen: zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>Request to %1 failed: %2</source>
        <translation>Die Anfrage an %1 ist gescheitert: %2</translation>
    </message>
    <message>
        <source>Cannot create an HTTP request for %1</source>
        <translation>Eine HTTP-Anfrage an %1 lässt sich nicht erstellen</translation>
    </message>
    <message>
        <source>Cannot request %1: invalid header %2</source>
        <translation>%1 lässt sich nicht anfragen: ungültiger Header %2</translation>
    </message>
    <message>
        <source>Answer from %1 is encoded (%2); only a plain answer is read</source>
        <translation>Die Antwort von %1 ist kodiert (%2); nur eine unkodierte Antwort wird gelesen</translation>
    </message>
</context>
<context>
    <name>zappit::IniFile</name>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 ist größer als %2 Bytes</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
</context>
<context>
    <name>zappit::JpegDecoder</name>
    <message>
        <source>The picture cannot be decoded: %1</source>
        <translation>Das Bild lässt sich nicht dekodieren: %1</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: no data.</source>
        <translation>Das Bild lässt sich nicht dekodieren: keine Daten.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: its size %1 x %2 is too large.</source>
        <translation>Das Bild lässt sich nicht dekodieren: seine Größe %1 x %2 ist zu groß.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: out of memory.</source>
        <translation>Das Bild lässt sich nicht dekodieren: kein Speicher frei.</translation>
    </message>
</context>
<context>
    <name>zappit::PairingWindow</name>
    <message>
        <source>Enter the PIN shown on %1:</source>
        <translation>Geben Sie die auf %1 angezeigte PIN ein:</translation>
    </message>
    <message>
        <source>Pairing</source>
        <translation>Kopplung</translation>
    </message>
</context>
<context>
    <name>zappit::PopupMenu</name>
    <message>
        <source>Prev. Channel</source>
        <translation>Vorh. Kanal</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Geräteeinrichtung</translation>
    </message>
    <message>
        <source>Pre-Shared Key...</source>
        <translation>Pre-Shared Key...</translation>
    </message>
    <message>
        <source>Wake Up Device</source>
        <translation>Gerät aufwecken</translation>
    </message>
    <message>
        <source>Command Setup</source>
        <translation>Befehlseinrichtung</translation>
    </message>
    <message>
        <source>Get Command List</source>
        <translation>Befehlsliste abrufen</translation>
    </message>
    <message>
        <source>Get Device Doc.</source>
        <translation>Gerätedokument abrufen</translation>
    </message>
    <message>
        <source>Register Server</source>
        <translation>Server registrieren</translation>
    </message>
    <message>
        <source>Unregister Server</source>
        <translation>Server abmelden</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Text Input...</source>
        <translation>Texteingabe...</translation>
    </message>
</context>
<context>
    <name>zappit::RemotesMenu</name>
    <message>
        <source>Remotes</source>
        <translation>Fernbedienungen</translation>
    </message>
    <message>
        <source>Default Remote</source>
        <translation>Standard-Fernbedienung</translation>
    </message>
    <message>
        <source>New Remote...</source>
        <translation>Neue Fernbedienung...</translation>
    </message>
    <message>
        <source>Name of the new remote (a letter, then letters, digits or underscores, at most 32):</source>
        <translation>Name der neuen Fernbedienung (ein Buchstabe, dann Buchstaben, Ziffern oder Unterstriche, höchstens 32):</translation>
    </message>
    <message>
        <source>New Remote</source>
        <translation>Neue Fernbedienung</translation>
    </message>
    <message>
        <source>Cannot start the remote %1.</source>
        <translation>Die Fernbedienung %1 kann nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>zappit::RestAnswers</name>
    <message>
        <source>The device&apos;s command list is not JSON.</source>
        <translation>Die Befehlsliste des Geräts ist kein JSON.</translation>
    </message>
    <message>
        <source>The device refused to give its command list.</source>
        <translation>Das Gerät hat die Herausgabe seiner Befehlsliste abgelehnt.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no command list.</source>
        <translation>Die Antwort des Geräts enthält keine Befehlsliste.</translation>
    </message>
    <message>
        <source>The device&apos;s command list is too long.</source>
        <translation>Die Befehlsliste des Geräts ist zu lang.</translation>
    </message>
</context>
<context>
    <name>zappit::RestControlAnswers</name>
    <message>
        <source>The device&apos;s answer is not one of its REST service (HTTP status %1).</source>
        <translation>Die Antwort des Geräts stammt nicht von seinem REST-Dienst (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no power status.</source>
        <translation>Die Antwort des Geräts enthält keinen Einschaltzustand.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of inputs.</source>
        <translation>Die Antwort des Geräts enthält keine Liste der Eingänge.</translation>
    </message>
    <message>
        <source>The device&apos;s list of inputs is too long.</source>
        <translation>Die Liste der Eingänge des Geräts ist zu lang.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of apps.</source>
        <translation>Die Antwort des Geräts enthält keine Liste der Apps.</translation>
    </message>
    <message>
        <source>The device&apos;s list of apps is too long.</source>
        <translation>Die Liste der Apps des Geräts ist zu lang.</translation>
    </message>
    <message>
        <source>The screen is off: turn it on first.</source>
        <translation>Der Bildschirm ist aus: schalten Sie ihn zuerst ein.</translation>
    </message>
    <message>
        <source>The device has no such input or app.</source>
        <translation>Das Gerät hat keinen solchen Eingang und keine solche App.</translation>
    </message>
    <message>
        <source>The device does not offer this.</source>
        <translation>Das Gerät bietet das nicht an.</translation>
    </message>
    <message>
        <source>The device cannot do this now.</source>
        <translation>Das Gerät kann das jetzt nicht.</translation>
    </message>
    <message>
        <source>The device refused: pair with it again.</source>
        <translation>Das Gerät hat abgelehnt: koppeln Sie es erneut.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>Das Gerät hat mit Fehler %1 geantwortet.</translation>
    </message>
    <message>
        <source>The device answered with error %1: %2</source>
        <translation>Das Gerät hat mit Fehler %1 geantwortet: %2</translation>
    </message>
</context>
<context>
    <name>zappit::RestPairing</name>
    <message>
        <source>The device refused the pairing: error %1 %2</source>
        <translation>Das Gerät hat die Kopplung abgelehnt: Fehler %1 %2</translation>
    </message>
    <message>
        <source>The device answered the pairing with HTTP %1.</source>
        <translation>Das Gerät hat die Kopplung mit HTTP %1 beantwortet.</translation>
    </message>
    <message>
        <source>The device answered the PIN with HTTP %1.</source>
        <translation>Das Gerät hat die PIN mit HTTP %1 beantwortet.</translation>
    </message>
</context>
<context>
    <name>zappit::ServiceRegistration</name>
    <message>
        <source>Error creating system registry entry</source>
        <translation>Fehler beim Anlegen des Systemregistrierungseintrags</translation>
    </message>
    <message>
        <source>The interface description %1 is missing from the program</source>
        <translation>Die Schnittstellenbeschreibung %1 fehlt im Programm</translation>
    </message>
    <message>
        <source>The program&apos;s path cannot be written into a service file: %1</source>
        <translation>Der Pfad des Programms lässt sich nicht in eine Dienstdatei schreiben: %1</translation>
    </message>
    <message>
        <source>Cannot remove the automation server&apos;s registration</source>
        <translation>Die Registrierung des Automatisierungsservers lässt sich nicht entfernen</translation>
    </message>
</context>
<context>
    <name>zappit::SoapActionClient</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 ist gescheitert: %2</translation>
    </message>
    <message>
        <source>invalid action, argument name or service type</source>
        <translation>ungültige Aktion, ungültiger Argumentname oder Diensttyp</translation>
    </message>
    <message>
        <source>invalid header</source>
        <translation>ungültiger Header</translation>
    </message>
    <message>
        <source>cannot create an HTTP request</source>
        <translation>eine HTTP-Anfrage lässt sich nicht erstellen</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>die Antwort ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>no connection to %1 within %2 ms</source>
        <translation>keine Verbindung zu %1 innerhalb von %2 ms</translation>
    </message>
    <message>
        <source>The device did not answer %1 within %2 ms</source>
        <translation>Das Gerät hat %1 nicht innerhalb von %2 ms beantwortet</translation>
    </message>
    <message>
        <source>the answer is encoded (%1)</source>
        <translation>die Antwort ist kodiert (%1)</translation>
    </message>
    <message>
        <source>the device&apos;s answer is not a SOAP response</source>
        <translation>die Antwort des Geräts ist keine SOAP-Antwort</translation>
    </message>
    <message>
        <source>the device answered HTTP status 500 without a UPnP error</source>
        <translation>das Gerät hat mit HTTP-Status 500 ohne UPnP-Fehler geantwortet</translation>
    </message>
    <message>
        <source>%1 failed: the device answered HTTP status %2</source>
        <translation>%1 ist gescheitert: das Gerät hat mit HTTP-Status %2 geantwortet</translation>
    </message>
    <message>
        <source>the device answered HTTP status %1</source>
        <translation>das Gerät hat mit HTTP-Status %1 geantwortet</translation>
    </message>
</context>
<context>
    <name>zappit::TextInputWindow</name>
    <message>
        <source>Text Input Window</source>
        <translation>Texteingabe</translation>
    </message>
    <message>
        <source>Send Text</source>
        <translation>Text senden</translation>
    </message>
    <message>
        <source>Text of the device&apos;s input field</source>
        <translation>Text des Eingabefelds des Geräts</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSelectionWindow</name>
    <message>
        <source>Initializing...</source>
        <translation>Initialisierung...</translation>
    </message>
    <message>
        <source>Select Your SONY Device:</source>
        <translation>Wählen Sie Ihr SONY-Gerät:</translation>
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
        <translation>IP-Adresse, Hostname oder Beschreibungs-URL des Geräts:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Geräteeinrichtung</translation>
    </message>
    <message>
        <source>Cannot Find any Devices! Check your Network.</source>
        <translation>Keine Geräte gefunden! Prüfen Sie Ihr Netzwerk.</translation>
    </message>
    <message>
        <source>No device description was found at %1.</source>
        <translation>Unter %1 wurde keine Gerätebeschreibung gefunden.</translation>
    </message>
</context>
<context>
    <name>zappit::CommandListViewer</name>
    <message>
        <source>IRCC Commandlist for </source>
        <translation>IRCC-Befehlsliste für </translation>
    </message>
    <message>
        <source>Device document for </source>
        <translation>Gerätedokument für </translation>
    </message>
    <message>
        <source>Device&apos;s answer</source>
        <translation>Antwort des Geräts</translation>
    </message>
</context>
<context>
    <name>zappit::CommandEditorWindow</name>
    <message>
        <source>IRCC Command Editor</source>
        <translation>IRCC-Befehlseditor</translation>
    </message>
    <message>
        <source>Test Command:</source>
        <translation>Befehl testen:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Bravia</source>
        <translation>Bravia</translation>
    </message>
    <message>
        <source>BD Player</source>
        <translation>BD-Player</translation>
    </message>
    <message>
        <source>AV Receiver</source>
        <translation>AV-Receiver</translation>
    </message>
    <message>
        <source>Autodetect</source>
        <translation>Automatisch</translation>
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
        <source>Bravia
Default</source>
        <translation>Bravia
Standard</translation>
    </message>
    <message>
        <source>BD Player
Default</source>
        <translation>BD-Player
Standard</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The commands could not be saved; they are used until Zappit ends.
</source>
        <translation>Die Befehle konnten nicht gespeichert werden; sie gelten, bis Zappit endet.
</translation>
    </message>
    <message>
        <source>Commands, first group</source>
        <translation>Befehle, erste Gruppe</translation>
    </message>
    <message>
        <source>Commands, second group</source>
        <translation>Befehle, zweite Gruppe</translation>
    </message>
</context>
<context>
    <name>zappit::AboutWindow</name>
    <message>
        <source>Questions and problem reports</source>
        <translation>Fragen und Fehlerberichte</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>If Zappit is useful to you, please consider a donation</source>
        <translation>Wenn Zappit Ihnen nützt, denken Sie bitte über eine Spende nach</translation>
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
        <translation>Zu viele Aufrufe dieses Clients warten; dieser wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>Too many calls are waiting; this one was not carried out.</source>
        <translation>Zu viele Aufrufe warten; dieser wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The call waited longer than its caller waits for an answer; it was not carried out.</source>
        <translation>Der Aufruf wartete länger, als sein Aufrufer auf eine Antwort wartet; er wurde nicht ausgeführt.</translation>
    </message>
    <message>
        <source>The argument is longer than %1 bytes.</source>
        <translation>Das Argument ist länger als %1 Bytes.</translation>
    </message>
    <message>
        <source>Only the client that created this object may release it.</source>
        <translation>Nur der Client, der dieses Objekt erstellt hat, darf es freigeben.</translation>
    </message>
</context>
<context>
    <name>zappit::RemoteWindow</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Pre-Shared Key</source>
        <translation>Pre-Shared Key</translation>
    </message>
    <message>
        <source>Pre-shared key set on the device (empty: none):</source>
        <translation>Am Gerät eingestellter Pre-Shared Key (leer: keiner):</translation>
    </message>
    <message>
        <source>Waking up... %1 s</source>
        <translation>Aufwecken... %1 s</translation>
    </message>
    <message>
        <source>The device refused the command. Pair with it again?</source>
        <translation>Das Gerät hat den Befehl abgelehnt. Erneut koppeln?</translation>
    </message>
    <message>
        <source>The device&apos;s MAC address is not known: connect to it once while it is on, then it can be woken.</source>
        <translation>Die MAC-Adresse des Geräts ist nicht bekannt: Verbinden Sie sich einmal mit ihm, während es eingeschaltet ist, dann kann es aufgeweckt werden.</translation>
    </message>
    <message>
        <source>The device did not wake up.</source>
        <translation>Das Gerät ist nicht aufgewacht.</translation>
    </message>
    <message>
        <source>Waking the device was cancelled.</source>
        <translation>Das Aufwecken des Geräts wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Fernbedienung</translation>
    </message>
    <message>
        <source>Cannot save the pairing to %1: %2</source>
        <translation>Die Kopplung kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The device is on, but Zappit is not paired with it: enter the PIN it shows.</source>
        <translation>Das Gerät ist eingeschaltet, aber Zappit ist nicht mit ihm gekoppelt: Geben Sie die PIN ein, die es anzeigt.</translation>
    </message>
</context>
<context>
    <name>zappit::TvControl</name>
    <message>
        <source>The device does not offer this: it has no REST service.</source>
        <translation>Das Gerät bietet das nicht an: es hat keinen REST-Dienst.</translation>
    </message>
    <message>
        <source>No device is connected: it is off already, or out of reach.</source>
        <translation>Kein Gerät ist verbunden: es ist schon aus oder außer Reichweite.</translation>
    </message>
    <message>
        <source>The device does not answer, so it is not known to be on: nothing was sent, since its Power code would switch it on.</source>
        <translation>Das Gerät antwortet nicht, also ist nicht bekannt, dass es an ist: nichts wurde gesendet, da sein Power-Code es einschalten würde.</translation>
    </message>
    <message>
        <source>The device lists no Power OFF code and no Power code is known.</source>
        <translation>Das Gerät nennt keinen Power-OFF-Code, und kein Power-Code ist bekannt.</translation>
    </message>
    <message>
        <source>The device&apos;s description is not known.</source>
        <translation>Die Beschreibung des Geräts ist nicht bekannt.</translation>
    </message>
    <message>
        <source>The device did not give its description (HTTP status %1).</source>
        <translation>Das Gerät hat seine Beschreibung nicht geliefert (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>The device has no input named &quot;%1&quot;.</source>
        <translation>Das Gerät hat keinen Eingang namens „%1“.</translation>
    </message>
    <message>
        <source>The device has no app named &quot;%1&quot;.</source>
        <translation>Das Gerät hat keine App namens „%1“.</translation>
    </message>
</context>
<context>
    <name>zappit::UpnpNetwork</name>
    <message>
        <source>Cannot use the network interface %1 for UPnP: it has no IPv4 address</source>
        <translation>Die Netzwerkschnittstelle %1 ist für UPnP nicht nutzbar: sie hat keine IPv4-Adresse</translation>
    </message>
    <message>
        <source>Cannot use the network interface %1 for UPnP: %2</source>
        <translation>Die Netzwerkschnittstelle %1 ist für UPnP nicht nutzbar: %2</translation>
    </message>
</context>
<context>
    <name>zappit::WakeOnLan</name>
    <message>
        <source>Cannot open a socket for the wake-up packet.</source>
        <translation>Für das Weckpaket lässt sich kein Socket öffnen.</translation>
    </message>
</context>
<context>
    <name>zappit::XmlElement</name>
    <message>
        <source>The element %1 has no content</source>
        <translation>Das Element %1 hat keinen Inhalt</translation>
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
        <translation>Aufruf: zappitctl [--remote NAME] BEFEHL [ARGUMENT]
Steuert die Zappit-Fernbedienung über den Sitzungsbus; läuft keine, startet der Bus ein
verborgenes Zappit.

  --remote NAME  die benannte Fernbedienung (zappit --remote NAME) statt der Standard-
                 Fernbedienung steuern

Befehle:
  press NAME   den Code des Befehlsplatzes NAME senden (Groß- oder Kleinschreibung),
               z. B. press VolumeUp
  send CODE    einen IRCC-Code unverändert senden, z. B. send AAAAAQAAAAEAAAASAw==
  get NAME     den Code des Befehlsplatzes NAME ausgeben, oder -, wenn kein Platz so heißt
  hide         das Fenster der Fernbedienung verbergen
  show         das Fenster der Fernbedienung zeigen
  wake         das Gerät der Fernbedienung aus dem Standby wecken (Wake-on-LAN) und
               warten, bis es verbunden ist
  power on|off das Gerät ein- oder ausschalten, mit Kenntnis seines Zustands (REST, die Codes
               aus seiner Beschreibung oder Wake-on-LAN); nie blind umschalten
  power status active, standby, off (keine Antwort) oder unknown (kein REST-Dienst) ausgeben
  input [NAME] die Eingänge des Geräts zeilenweise auflisten oder zu NAME wechseln
               (Bezeichnung, Titel oder URI)
  app [NAME]   die Apps des Geräts zeilenweise auflisten oder NAME starten (Titel oder URI)
  --help       diesen Text zeigen
  --version    die Version zeigen

Exit-Status: 0 erledigt; 1 das Gerät hat abgelehnt, kein Gerät ist verbunden, kein Befehl
heißt so oder das Gerät ließ sich nicht wecken; 2 falscher Aufruf (auch ein Argument über
4096 Bytes); 3 die Fernbedienung ist nicht erreichbar oder zu beschäftigt für den Befehl;
4 das Gerät hat nicht geantwortet.
</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote</source>
        <translation>--remote braucht den Namen einer Fernbedienung</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>„%1“ ist kein Name einer Fernbedienung: %2</translation>
    </message>
    <message>
        <source>no command for &quot;%1&quot;: no slot has that name, or it holds none</source>
        <translation>kein Befehl für „%1“: kein Befehlsplatz heißt so, oder er ist leer</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: %1</source>
        <translation>die Zappit-Fernbedienung ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: unexpected reply signature &quot;%1&quot;</source>
        <translation>die Zappit-Fernbedienung ist nicht erreichbar: unerwartete Signatur der Antwort „%1“</translation>
    </message>
    <message>
        <source>the remote did not carry out the command: %1</source>
        <translation>die Fernbedienung hat den Befehl nicht ausgeführt: %1</translation>
    </message>
    <message>
        <source>the device refused the command: %1</source>
        <translation>das Gerät hat den Befehl abgelehnt: %1</translation>
    </message>
    <message>
        <source>the remote has no device connected</source>
        <translation>mit der Fernbedienung ist kein Gerät verbunden</translation>
    </message>
    <message>
        <source>cannot wake the device: %1</source>
        <translation>das Gerät lässt sich nicht wecken: %1</translation>
    </message>
    <message>
        <source>cannot wake the device</source>
        <translation>das Gerät lässt sich nicht wecken</translation>
    </message>
    <message>
        <source>cannot switch the device on: %1</source>
        <translation>das Gerät lässt sich nicht einschalten: %1</translation>
    </message>
    <message>
        <source>cannot switch the device off: %1</source>
        <translation>das Gerät lässt sich nicht ausschalten: %1</translation>
    </message>
    <message>
        <source>the remote has no device to switch</source>
        <translation>die Fernbedienung hat kein Gerät zum Schalten</translation>
    </message>
    <message>
        <source>cannot list the inputs: %1</source>
        <translation>die Eingänge lassen sich nicht auflisten: %1</translation>
    </message>
    <message>
        <source>cannot list the apps: %1</source>
        <translation>die Apps lassen sich nicht auflisten: %1</translation>
    </message>
    <message>
        <source>cannot switch the input: %1</source>
        <translation>der Eingang lässt sich nicht wechseln: %1</translation>
    </message>
    <message>
        <source>cannot start the app: %1</source>
        <translation>die App lässt sich nicht starten: %1</translation>
    </message>
</context>
</TS>
