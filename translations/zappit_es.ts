<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>RemoteButtons</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Subir volumen</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Bajar volumen</translation>
    </message>
    <message>
        <source>Channel up</source>
        <translation>Subir canal</translation>
    </message>
    <message>
        <source>Channel down</source>
        <translation>Bajar canal</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Silencio</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Teletext</source>
        <translation>Teletexto</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Subtítulos</translation>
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
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Guía</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Analógico</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
    <message>
        <source>Wide</source>
        <translation>Formato de pantalla</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>i-Manual</source>
        <translation>i-Manual</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>Rebobinar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avance rápido</translation>
    </message>
    <message>
        <source>Track ID</source>
        <translation>Track ID</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Previous channel</source>
        <translation>Canal anterior</translation>
    </message>
    <message>
        <source>Sync menu</source>
        <translation>Menú Sync</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Internet video</source>
        <translation>Vídeo por Internet</translation>
    </message>
</context>
<context>
    <name>RemoteName</name>
    <message>
        <source>A remote&apos;s name cannot be empty.</source>
        <translation>El nombre de un mando no puede estar vacío.</translation>
    </message>
    <message>
        <source>A remote&apos;s name has at most %1 characters.</source>
        <translation>El nombre de un mando tiene como máximo %1 caracteres.</translation>
    </message>
    <message>
        <source>A remote&apos;s name starts with a letter and holds only letters, digits and underscores.</source>
        <translation>El nombre de un mando empieza por una letra y solo contiene letras, cifras y guiones bajos.</translation>
    </message>
</context>
<context>
    <name>StartMode</name>
    <message>
        <source>--remote may be given once only.</source>
        <translation>--remote solo puede indicarse una vez.</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote.</source>
        <translation>--remote necesita el nombre de un mando.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>«%1» no es un nombre de mando: %2</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationServer</name>
    <message>
        <source>The caller does not run as the user of this Zappit.</source>
        <translation>El llamador no se ejecuta como el usuario de este Zappit.</translation>
    </message>
    <message>
        <source>This client holds %1 objects already; release one first.</source>
        <translation>Este cliente ya tiene %1 objetos; libere uno primero.</translation>
    </message>
    <message>
        <source>Cannot publish the automation object</source>
        <translation>No se puede publicar el objeto de automatización</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationSetup</name>
    <message>
        <source>There are still active COM objects in this application.  One or more clients may have references to these objects, so manually closing this application may cause those client application(s) to fail.

Are you sure you want to close this application?</source>
        <translation>Todavía hay objetos COM activos en esta aplicación. Uno o más clientes pueden tener referencias a estos objetos, así que cerrar esta aplicación manualmente puede hacer que esas aplicaciones cliente fallen.

¿Seguro que quiere cerrar esta aplicación?</translation>
    </message>
    <message>
        <source>COM Server Warning</source>
        <translation>Advertencia del servidor COM</translation>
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
        <translation>Uso: zappit [--remote NOMBRE] [-AUTOMATION | -EMBEDDING]
     zappit [--remote NOMBRE] -REGSERVER | -UNREGSERVER
Un mando a distancia de escritorio para televisores, reproductores Blu-ray y receptores AV de Sony en red.

Opciones (tras - o /, en mayúsculas o minúsculas):
  -AUTOMATION, -EMBEDDING  iniciar oculto para un cliente de automatización (lo hace el bus de sesión)
  -REGSERVER               permitir que el bus de sesión inicie este programa para los clientes, y terminar
  -UNREGSERVER             deshacer -REGSERVER, y terminar
  --remote NOMBRE          ejecutar el mando NOMBRE, con ajustes, archivos de comandos y nombre de bus
                           (Zappit.SonyZappit.NOMBRE) propios; NOMBRE es una letra y luego letras,
                           cifras o guiones bajos, 32 como máximo en total
  --new-remote             preguntar el nombre de un mando y ejecutarlo como con --remote
  --help, -h               mostrar este texto
  --version                mostrar la versión

Ajustes y archivos de comandos: $XDG_CONFIG_HOME/zappit (copia instalada), o junto al
ejecutable; los de un mando con nombre, en remotes/NOMBRE. Véase zappit(1) y zappitctl(1).
</translation>
    </message>
</context>
<context>
    <name>zappit::CommandsFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el archivo %1</translation>
    </message>
</context>
<context>
    <name>zappit::DefaultCommandSet</name>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Error reading command list of the device.
Make sure Zappit is registered with your Sony device
and your network is functioning properly.</source>
        <translation>Error al leer la lista de comandos del dispositivo.
Compruebe que Zappit está registrado en su dispositivo Sony
y que su red funciona correctamente.</translation>
    </message>
    <message>
        <source>Error reading default command list file.</source>
        <translation>Error al leer el archivo de la lista de comandos predeterminada.</translation>
    </message>
    <message>
        <source>Autodetection is ready.
If there are empty slots remained you can fill them manually
using the Get Command List menu item and copy/paste
the desired commands or you can try the default command sets.</source>
        <translation>La detección automática ha terminado.
Si han quedado huecos vacíos, puede rellenarlos a mano
con la opción de menú «Obtener lista de comandos» y copiar/pegar
los comandos deseados, o puede probar los conjuntos de comandos predeterminados.</translation>
    </message>
    <message>
        <source>A command has no name.</source>
        <translation>Un comando no tiene nombre.</translation>
    </message>
    <message>
        <source>The command %1 has no value.</source>
        <translation>El comando %1 no tiene valor.</translation>
    </message>
    <message>
        <source>%1 answered with HTTP status %2.</source>
        <translation>%1 respondió con el estado HTTP %2.</translation>
    </message>
    <message>
        <source>%1 answered with no command list.</source>
        <translation>%1 respondió sin lista de comandos.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceConnector</name>
    <message>
        <source>Cannot Initialize Remote Device !</source>
        <translation>¡No se puede inicializar el dispositivo remoto!</translation>
    </message>
    <message>
        <source>Cannot Initialize IRCC service !</source>
        <translation>¡No se puede inicializar el servicio IRCC!</translation>
    </message>
    <message>
        <source>Cannot get Sony X_CERS URL !</source>
        <translation>¡No se puede obtener la URL X_CERS de Sony!</translation>
    </message>
    <message>
        <source>Cannot Register Device !</source>
        <translation>¡No se puede registrar en el dispositivo!</translation>
    </message>
    <message>
        <source>Looking for the device...</source>
        <translation>Buscando el dispositivo...</translation>
    </message>
    <message>
        <source>Reading the device&apos;s documents...</source>
        <translation>Leyendo los documentos del dispositivo...</translation>
    </message>
    <message>
        <source>Registering with the device...</source>
        <translation>Registrándose en el dispositivo...</translation>
    </message>
    <message>
        <source>The device description names no X-CERS action list.</source>
        <translation>La descripción del dispositivo no indica ninguna lista de acciones X-CERS.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceControlMenu</name>
    <message>
        <source>Power On</source>
        <translation>Encender</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Entradas</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Aplicaciones</translation>
    </message>
    <message>
        <source>The device did not answer.</source>
        <translation>El dispositivo no respondió.</translation>
    </message>
    <message>
        <source>Asking the device...</source>
        <translation>Consultando el dispositivo…</translation>
    </message>
</context>
<context>
    <name>zappit::DevicePlatform</name>
    <message>
        <source>No time was left to ask %1</source>
        <translation>No quedaba tiempo para consultar %1</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSession</name>
    <message>
        <source>No device is connected.</source>
        <translation>No hay ningún dispositivo conectado.</translation>
    </message>
    <message>
        <source>The device has no REST service.</source>
        <translation>El dispositivo no tiene servicio REST.</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceTextExchange</name>
    <message>
        <source>The device has no text field open; the text was not sent.</source>
        <translation>El dispositivo no tiene ningún campo de texto abierto; el texto no se envió.</translation>
    </message>
    <message>
        <source>The device refused the text (HTTP status %1).</source>
        <translation>El dispositivo rechazó el texto (estado HTTP %1).</translation>
    </message>
    <message>
        <source>The device did not answer; the text was not sent.</source>
        <translation>El dispositivo no respondió; el texto no se envió.</translation>
    </message>
</context>
<context>
    <name>zappit::GUPnPDevice</name>
    <message>
        <source>The device %1 has no service %2</source>
        <translation>El dispositivo %1 no tiene el servicio %2</translation>
    </message>
</context>
<context>
    <name>zappit::HttpClient</name>
    <message>
        <source>Answer from %1 is larger than %2 bytes</source>
        <translation>La respuesta de %1 supera los %2 bytes</translation>
    </message>
    <message>
        <source>Timed out after %1 ms requesting %2</source>
        <translation>Tiempo agotado tras %1 ms al consultar %2</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>No se puede conectar con %1: %2</translation>
    </message>
    <message>
        <source>Cannot request %1: not an http:// or https:// URL</source>
        <translation>No se puede consultar %1: no es una dirección http:// ni https://</translation>
    </message>
    <message>
        <source>Cannot request %1: too many redirects</source>
        <translation>No se puede consultar %1: demasiadas redirecciones</translation>
    </message>
    <message>
        <source>Request to %1 failed: %2</source>
        <translation>La petición a %1 falló: %2</translation>
    </message>
    <message>
        <source>Cannot create an HTTP request for %1</source>
        <translation>No se puede crear una petición HTTP para %1</translation>
    </message>
    <message>
        <source>Cannot request %1: invalid header %2</source>
        <translation>No se puede consultar %1: cabecera %2 no válida</translation>
    </message>
    <message>
        <source>Answer from %1 is encoded (%2); only a plain answer is read</source>
        <translation>La respuesta de %1 está codificada (%2); solo se lee una respuesta sin codificar</translation>
    </message>
</context>
<context>
    <name>zappit::IniFile</name>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 supera los %2 bytes</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
</context>
<context>
    <name>zappit::JpegDecoder</name>
    <message>
        <source>The picture cannot be decoded: %1</source>
        <translation>No se puede decodificar la imagen: %1</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: no data.</source>
        <translation>No se puede decodificar la imagen: no hay datos.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: its size %1 x %2 is too large.</source>
        <translation>No se puede decodificar la imagen: su tamaño %1 x %2 es demasiado grande.</translation>
    </message>
    <message>
        <source>The picture cannot be decoded: out of memory.</source>
        <translation>No se puede decodificar la imagen: no hay memoria.</translation>
    </message>
</context>
<context>
    <name>zappit::PairingWindow</name>
    <message>
        <source>Enter the PIN shown on %1:</source>
        <translation>Introduzca el PIN que muestra %1:</translation>
    </message>
    <message>
        <source>Pairing</source>
        <translation>Emparejamiento</translation>
    </message>
</context>
<context>
    <name>zappit::PopupMenu</name>
    <message>
        <source>Prev. Channel</source>
        <translation>Canal ant.</translation>
    </message>
    <message>
        <source>Widgets</source>
        <translation>Widgets</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Configuración del dispositivo</translation>
    </message>
    <message>
        <source>Pre-Shared Key...</source>
        <translation>Clave precompartida...</translation>
    </message>
    <message>
        <source>Wake Up Device</source>
        <translation>Despertar el dispositivo</translation>
    </message>
    <message>
        <source>Command Setup</source>
        <translation>Configuración de comandos</translation>
    </message>
    <message>
        <source>Get Command List</source>
        <translation>Obtener lista de comandos</translation>
    </message>
    <message>
        <source>Get Device Doc.</source>
        <translation>Obtener doc. del dispositivo</translation>
    </message>
    <message>
        <source>Register Server</source>
        <translation>Registrar el servidor</translation>
    </message>
    <message>
        <source>Unregister Server</source>
        <translation>Anular el registro del servidor</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>Text Input...</source>
        <translation>Entrada de texto...</translation>
    </message>
</context>
<context>
    <name>zappit::RemotesMenu</name>
    <message>
        <source>Remotes</source>
        <translation>Mandos</translation>
    </message>
    <message>
        <source>Default Remote</source>
        <translation>Mando predeterminado</translation>
    </message>
    <message>
        <source>New Remote...</source>
        <translation>Nuevo mando...</translation>
    </message>
    <message>
        <source>Name of the new remote (a letter, then letters, digits or underscores, at most 32):</source>
        <translation>Nombre del nuevo mando (una letra y luego letras, cifras o guiones bajos, 32 como máximo):</translation>
    </message>
    <message>
        <source>New Remote</source>
        <translation>Nuevo mando</translation>
    </message>
    <message>
        <source>Cannot start the remote %1.</source>
        <translation>No se puede iniciar el mando %1.</translation>
    </message>
</context>
<context>
    <name>zappit::RestAnswers</name>
    <message>
        <source>The device&apos;s command list is not JSON.</source>
        <translation>La lista de comandos del dispositivo no es JSON.</translation>
    </message>
    <message>
        <source>The device refused to give its command list.</source>
        <translation>El dispositivo se negó a dar su lista de comandos.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no command list.</source>
        <translation>La respuesta del dispositivo no contiene ninguna lista de comandos.</translation>
    </message>
    <message>
        <source>The device&apos;s command list is too long.</source>
        <translation>La lista de comandos del dispositivo es demasiado larga.</translation>
    </message>
</context>
<context>
    <name>zappit::RestControlAnswers</name>
    <message>
        <source>The device&apos;s answer is not one of its REST service (HTTP status %1).</source>
        <translation>La respuesta del dispositivo no es de su servicio REST (estado HTTP %1).</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no power status.</source>
        <translation>La respuesta del dispositivo no contiene ningún estado de encendido.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of inputs.</source>
        <translation>La respuesta del dispositivo no contiene ninguna lista de entradas.</translation>
    </message>
    <message>
        <source>The device&apos;s list of inputs is too long.</source>
        <translation>La lista de entradas del dispositivo es demasiado larga.</translation>
    </message>
    <message>
        <source>The device&apos;s answer holds no list of apps.</source>
        <translation>La respuesta del dispositivo no contiene ninguna lista de aplicaciones.</translation>
    </message>
    <message>
        <source>The device&apos;s list of apps is too long.</source>
        <translation>La lista de aplicaciones del dispositivo es demasiado larga.</translation>
    </message>
    <message>
        <source>The screen is off: turn it on first.</source>
        <translation>La pantalla está apagada: enciéndala primero.</translation>
    </message>
    <message>
        <source>The device has no such input or app.</source>
        <translation>El dispositivo no tiene esa entrada ni esa aplicación.</translation>
    </message>
    <message>
        <source>The device does not offer this.</source>
        <translation>El dispositivo no ofrece esto.</translation>
    </message>
    <message>
        <source>The device cannot do this now.</source>
        <translation>El dispositivo no puede hacer esto ahora.</translation>
    </message>
    <message>
        <source>The device refused: pair with it again.</source>
        <translation>El dispositivo lo rechazó: vuelva a emparejarlo.</translation>
    </message>
    <message>
        <source>The device answered with error %1.</source>
        <translation>El dispositivo respondió con el error %1.</translation>
    </message>
    <message>
        <source>The device answered with error %1: %2</source>
        <translation>El dispositivo respondió con el error %1: %2</translation>
    </message>
</context>
<context>
    <name>zappit::RestPairing</name>
    <message>
        <source>The device refused the pairing: error %1 %2</source>
        <translation>El dispositivo rechazó el emparejamiento: error %1 %2</translation>
    </message>
    <message>
        <source>The device answered the pairing with HTTP %1.</source>
        <translation>El dispositivo respondió al emparejamiento con HTTP %1.</translation>
    </message>
    <message>
        <source>The device answered the PIN with HTTP %1.</source>
        <translation>El dispositivo respondió al PIN con HTTP %1.</translation>
    </message>
</context>
<context>
    <name>zappit::ServiceRegistration</name>
    <message>
        <source>Error creating system registry entry</source>
        <translation>Error al crear la entrada del registro del sistema</translation>
    </message>
    <message>
        <source>The interface description %1 is missing from the program</source>
        <translation>Falta en el programa la descripción de interfaz %1</translation>
    </message>
    <message>
        <source>The program&apos;s path cannot be written into a service file: %1</source>
        <translation>La ruta del programa no se puede escribir en un archivo de servicio: %1</translation>
    </message>
    <message>
        <source>Cannot remove the automation server&apos;s registration</source>
        <translation>No se puede eliminar el registro del servidor de automatización</translation>
    </message>
</context>
<context>
    <name>zappit::SoapActionClient</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 falló: %2</translation>
    </message>
    <message>
        <source>invalid action, argument name or service type</source>
        <translation>acción, nombre de argumento o tipo de servicio no válidos</translation>
    </message>
    <message>
        <source>invalid header</source>
        <translation>cabecera no válida</translation>
    </message>
    <message>
        <source>cannot create an HTTP request</source>
        <translation>no se puede crear una petición HTTP</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>la respuesta supera los %1 bytes</translation>
    </message>
    <message>
        <source>no connection to %1 within %2 ms</source>
        <translation>sin conexión con %1 en %2 ms</translation>
    </message>
    <message>
        <source>The device did not answer %1 within %2 ms</source>
        <translation>El dispositivo no respondió a %1 en %2 ms</translation>
    </message>
    <message>
        <source>the answer is encoded (%1)</source>
        <translation>la respuesta está codificada (%1)</translation>
    </message>
    <message>
        <source>the device&apos;s answer is not a SOAP response</source>
        <translation>la respuesta del dispositivo no es una respuesta SOAP</translation>
    </message>
    <message>
        <source>the device answered HTTP status 500 without a UPnP error</source>
        <translation>el dispositivo respondió con el estado HTTP 500 sin error UPnP</translation>
    </message>
    <message>
        <source>%1 failed: the device answered HTTP status %2</source>
        <translation>%1 falló: el dispositivo respondió con el estado HTTP %2</translation>
    </message>
    <message>
        <source>the device answered HTTP status %1</source>
        <translation>el dispositivo respondió con el estado HTTP %1</translation>
    </message>
</context>
<context>
    <name>zappit::TextInputWindow</name>
    <message>
        <source>Text Input Window</source>
        <translation>Entrada de texto</translation>
    </message>
    <message>
        <source>Send Text</source>
        <translation>Enviar texto</translation>
    </message>
    <message>
        <source>Text of the device&apos;s input field</source>
        <translation>Texto del campo de entrada del dispositivo</translation>
    </message>
</context>
<context>
    <name>zappit::DeviceSelectionWindow</name>
    <message>
        <source>Initializing...</source>
        <translation>Inicializando...</translation>
    </message>
    <message>
        <source>Select Your SONY Device:</source>
        <translation>Seleccione su dispositivo SONY:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Address...</source>
        <translation>Dirección...</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>IP address, host name or description URL of the device:</source>
        <translation>Dirección IP, nombre de host o URL de descripción del dispositivo:</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Device Setup</source>
        <translation>Configuración del dispositivo</translation>
    </message>
    <message>
        <source>Cannot Find any Devices! Check your Network.</source>
        <translation>¡No se encuentra ningún dispositivo! Compruebe su red.</translation>
    </message>
    <message>
        <source>No device description was found at %1.</source>
        <translation>No se encontró ninguna descripción de dispositivo en %1.</translation>
    </message>
</context>
<context>
    <name>zappit::CommandListViewer</name>
    <message>
        <source>IRCC Commandlist for </source>
        <translation>Lista de comandos IRCC de </translation>
    </message>
    <message>
        <source>Device document for </source>
        <translation>Documento del dispositivo </translation>
    </message>
    <message>
        <source>Device&apos;s answer</source>
        <translation>Respuesta del dispositivo</translation>
    </message>
</context>
<context>
    <name>zappit::CommandEditorWindow</name>
    <message>
        <source>IRCC Command Editor</source>
        <translation>Editor de comandos IRCC</translation>
    </message>
    <message>
        <source>Test Command:</source>
        <translation>Probar comando:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Bravia</source>
        <translation>Bravia</translation>
    </message>
    <message>
        <source>BD Player</source>
        <translation>Reproductor BD</translation>
    </message>
    <message>
        <source>AV Receiver</source>
        <translation>Receptor AV</translation>
    </message>
    <message>
        <source>Autodetect</source>
        <translation>Autodetectar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Bravia
Default</source>
        <translation>Bravia
predet.</translation>
    </message>
    <message>
        <source>BD Player
Default</source>
        <translation>Reprod. BD
predet.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>The commands could not be saved; they are used until Zappit ends.
</source>
        <translation>No se pudieron guardar los comandos; se usan hasta que Zappit termine.
</translation>
    </message>
    <message>
        <source>Commands, first group</source>
        <translation>Comandos, primer grupo</translation>
    </message>
    <message>
        <source>Commands, second group</source>
        <translation>Comandos, segundo grupo</translation>
    </message>
</context>
<context>
    <name>zappit::AboutWindow</name>
    <message>
        <source>Questions and problem reports</source>
        <translation>Preguntas e informes de problemas</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Donar</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Acerca de...</translation>
    </message>
    <message>
        <source>If Zappit is useful to you, please consider a donation</source>
        <translation>Si Zappit le resulta útil, considere hacer un donativo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>zappit::AutomationObject</name>
    <message>
        <source>Too many calls of this client are waiting; this one was not carried out.</source>
        <translation>Hay demasiadas llamadas de este cliente en espera; esta no se ejecutó.</translation>
    </message>
    <message>
        <source>Too many calls are waiting; this one was not carried out.</source>
        <translation>Hay demasiadas llamadas en espera; esta no se ejecutó.</translation>
    </message>
    <message>
        <source>The call waited longer than its caller waits for an answer; it was not carried out.</source>
        <translation>La llamada esperó más de lo que su llamador espera una respuesta; no se ejecutó.</translation>
    </message>
    <message>
        <source>The argument is longer than %1 bytes.</source>
        <translation>El argumento supera los %1 bytes.</translation>
    </message>
    <message>
        <source>Only the client that created this object may release it.</source>
        <translation>Solo el cliente que creó este objeto puede liberarlo.</translation>
    </message>
</context>
<context>
    <name>zappit::RemoteWindow</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Pre-Shared Key</source>
        <translation>Clave precompartida</translation>
    </message>
    <message>
        <source>Pre-shared key set on the device (empty: none):</source>
        <translation>Clave precompartida configurada en el dispositivo (vacía: ninguna):</translation>
    </message>
    <message>
        <source>Waking up... %1 s</source>
        <translation>Despertando... %1 s</translation>
    </message>
    <message>
        <source>The device refused the command. Pair with it again?</source>
        <translation>El dispositivo rechazó el comando. ¿Emparejarlo de nuevo?</translation>
    </message>
    <message>
        <source>The device&apos;s MAC address is not known: connect to it once while it is on, then it can be woken.</source>
        <translation>No se conoce la dirección MAC del dispositivo: conéctese a él una vez mientras esté encendido y después podrá despertarlo.</translation>
    </message>
    <message>
        <source>The device did not wake up.</source>
        <translation>El dispositivo no se despertó.</translation>
    </message>
    <message>
        <source>Waking the device was cancelled.</source>
        <translation>Se canceló el despertar del dispositivo.</translation>
    </message>
    <message>
        <source>Remote control</source>
        <translation>Mando a distancia</translation>
    </message>
    <message>
        <source>Cannot save the pairing to %1: %2</source>
        <translation>No se puede guardar el emparejamiento en %1: %2</translation>
    </message>
    <message>
        <source>The device is on, but Zappit is not paired with it: enter the PIN it shows.</source>
        <translation>El dispositivo está encendido, pero Zappit no está emparejado con él: introduzca el PIN que muestra.</translation>
    </message>
</context>
<context>
    <name>zappit::TvControl</name>
    <message>
        <source>The device does not offer this: it has no REST service.</source>
        <translation>El dispositivo no ofrece esto: no tiene servicio REST.</translation>
    </message>
    <message>
        <source>No device is connected: it is off already, or out of reach.</source>
        <translation>No hay ningún dispositivo conectado: ya está apagado o fuera de alcance.</translation>
    </message>
    <message>
        <source>The device does not answer, so it is not known to be on: nothing was sent, since its Power code would switch it on.</source>
        <translation>El dispositivo no responde, así que no se sabe si está encendido: no se envió nada, porque su código Power lo encendería.</translation>
    </message>
    <message>
        <source>The device lists no Power OFF code and no Power code is known.</source>
        <translation>El dispositivo no indica ningún código Power OFF y no se conoce ningún código Power.</translation>
    </message>
    <message>
        <source>The device&apos;s description is not known.</source>
        <translation>No se conoce la descripción del dispositivo.</translation>
    </message>
    <message>
        <source>The device did not give its description (HTTP status %1).</source>
        <translation>El dispositivo no dio su descripción (estado HTTP %1).</translation>
    </message>
    <message>
        <source>The device has no input named &quot;%1&quot;.</source>
        <translation>El dispositivo no tiene ninguna entrada llamada «%1».</translation>
    </message>
    <message>
        <source>The device has no app named &quot;%1&quot;.</source>
        <translation>El dispositivo no tiene ninguna aplicación llamada «%1».</translation>
    </message>
</context>
<context>
    <name>zappit::UpnpNetwork</name>
    <message>
        <source>Cannot use the network interface %1 for UPnP: it has no IPv4 address</source>
        <translation>No se puede usar la interfaz de red %1 para UPnP: no tiene dirección IPv4</translation>
    </message>
    <message>
        <source>Cannot use the network interface %1 for UPnP: %2</source>
        <translation>No se puede usar la interfaz de red %1 para UPnP: %2</translation>
    </message>
</context>
<context>
    <name>zappit::WakeOnLan</name>
    <message>
        <source>Cannot open a socket for the wake-up packet.</source>
        <translation>No se puede abrir un socket para el paquete de activación.</translation>
    </message>
</context>
<context>
    <name>zappit::XmlElement</name>
    <message>
        <source>The element %1 has no content</source>
        <translation>El elemento %1 no tiene contenido</translation>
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
        <translation>Uso: zappitctl [--remote NOMBRE] COMANDO [ARGUMENTO]
Controla el mando Zappit por el bus de sesión; si no hay ninguno en marcha, el bus inicia un
Zappit oculto.

  --remote NOMBRE  controlar el mando con ese nombre (zappit --remote NOMBRE) en lugar del
                   predeterminado

Comandos:
  press NOMBRE   enviar el código de la posición de comando NOMBRE (mayúsculas o minúsculas),
                 p. ej. press VolumeUp
  send CÓDIGO    enviar un código IRCC tal cual, p. ej. send AAAAAQAAAAEAAAASAw==
  get NOMBRE     mostrar el código de la posición NOMBRE, o - si ninguna posición se llama así
  hide           ocultar la ventana del mando
  show           mostrar la ventana del mando
  wake           despertar el dispositivo del mando del modo de espera (Wake-on-LAN) y esperar
                 a que esté conectado
  power on|off   encender o apagar el dispositivo conociendo su estado (REST, los códigos de su
                 descripción o Wake-on-LAN); nunca un cambio a ciegas
  power status   mostrar active, standby, off (sin respuesta) o unknown (sin servicio REST)
  input [NOMBRE] listar las entradas del dispositivo, una por línea, o cambiar a NOMBRE
                 (etiqueta, título o URI)
  app [NOMBRE]   listar las aplicaciones del dispositivo, una por línea, o iniciar NOMBRE
                 (título o URI)
  --help         mostrar este texto
  --version      mostrar la versión

Estado de salida: 0 hecho; 1 el dispositivo rechazó, no hay ningún dispositivo conectado, ningún
comando tiene ese nombre o no se pudo despertar el dispositivo; 2 uso incorrecto (incluido un
argumento de más de 4096 bytes); 3 no se puede contactar con el mando o está demasiado ocupado
para ejecutar el comando; 4 el dispositivo no respondió.
</translation>
    </message>
    <message>
        <source>--remote needs the name of a remote</source>
        <translation>--remote necesita el nombre de un mando</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a remote&apos;s name: %2</source>
        <translation>«%1» no es un nombre de mando: %2</translation>
    </message>
    <message>
        <source>no command for &quot;%1&quot;: no slot has that name, or it holds none</source>
        <translation>no hay comando para «%1»: ninguna posición tiene ese nombre, o está vacía</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: %1</source>
        <translation>no se puede contactar con el mando Zappit: %1</translation>
    </message>
    <message>
        <source>cannot reach the Zappit remote: unexpected reply signature &quot;%1&quot;</source>
        <translation>no se puede contactar con el mando Zappit: firma de respuesta inesperada «%1»</translation>
    </message>
    <message>
        <source>the remote did not carry out the command: %1</source>
        <translation>el mando no ejecutó el comando: %1</translation>
    </message>
    <message>
        <source>the device refused the command: %1</source>
        <translation>el dispositivo rechazó el comando: %1</translation>
    </message>
    <message>
        <source>the remote has no device connected</source>
        <translation>el mando no tiene ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>cannot wake the device: %1</source>
        <translation>no se puede despertar el dispositivo: %1</translation>
    </message>
    <message>
        <source>cannot wake the device</source>
        <translation>no se puede despertar el dispositivo</translation>
    </message>
    <message>
        <source>cannot switch the device on: %1</source>
        <translation>no se puede encender el dispositivo: %1</translation>
    </message>
    <message>
        <source>cannot switch the device off: %1</source>
        <translation>no se puede apagar el dispositivo: %1</translation>
    </message>
    <message>
        <source>the remote has no device to switch</source>
        <translation>el mando no tiene ningún dispositivo que encender o apagar</translation>
    </message>
    <message>
        <source>cannot list the inputs: %1</source>
        <translation>no se pueden listar las entradas: %1</translation>
    </message>
    <message>
        <source>cannot list the apps: %1</source>
        <translation>no se pueden listar las aplicaciones: %1</translation>
    </message>
    <message>
        <source>cannot switch the input: %1</source>
        <translation>no se puede cambiar la entrada: %1</translation>
    </message>
    <message>
        <source>cannot start the app: %1</source>
        <translation>no se puede iniciar la aplicación: %1</translation>
    </message>
</context>
</TS>
