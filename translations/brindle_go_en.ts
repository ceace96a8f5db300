<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
<context>
    <name>AboutController</name>
    <message>
        <source>LGPL-3 o GPL-2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LGPL-2.1 o posterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominio público</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se encontró el archivo de la licencia de %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo leer el archivo de la licencia de %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El archivo de la licencia de %1 es demasiado grande para mostrarlo (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El archivo de la licencia de %1 no es texto legible (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El archivo de la licencia de %1 está vacío (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutPage</name>
    <message>
        <source>Acerca de</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compilación</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servidor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licencias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Componentes de terceros que se distribuyen con la aplicación. Elige uno para leer su licencia.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppCard</name>
    <message>
        <source>Próximamente</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppLauncher</name>
    <message>
        <source>Attendance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control de asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visor de Órdenes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Órdenes de servicio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppLauncherPage</name>
    <message>
        <source>Acerca de</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar sesión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hola, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tus aplicaciones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No tienes aplicaciones asignadas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppRuntime</name>
    <message>
        <source>La dirección del servicio debe usar https (http sólo en este equipo): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay almacén seguro de claves: el llavero del sistema no se pudo registrar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay información del paquete (versión) disponible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo cargar la ventana principal.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AssignSupervisorsDialog</name>
    <message>
        <source>Asignar supervisores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay supervisores disponibles. Marca usuarios como supervisor primero.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guardar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceHomeController</name>
    <message>
        <source>Sincronizando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espera a que carguen los registros para exportarlos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escribe un nombre de archivo válido.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elige una carpeta de este equipo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportado: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceHomePage</name>
    <message>
        <source>Attendance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar sesión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtrar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Última semana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Historial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay registros en este rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcar asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportar asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay archivos de este tipo en esta carpeta.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceLocal</name>
    <message>
        <source>Esta asistencia ya tiene check-out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceOutbox</name>
    <message>
        <source>El servidor rechazó este registro.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceRecordTile</name>
    <message>
        <source>Anulado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entrada %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>salida %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en curso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>· en curso</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttendanceRemote</name>
    <message>
        <source>Estás fuera de la cobertura de los puntos de registro. Si crees que esto es un error, contacta a tu supervisor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tienes una entrada abierta. Haz check-out antes de iniciar otra.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthBloc</name>
    <message>
        <source>Se cerró la sesión, pero el llavero del sistema no respondió y la sesión guardada no se pudo borrar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo verificar tu identidad. Intenta de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthRemote</name>
    <message>
        <source>Usuario o contraseña incorrectos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esta cuenta está desactivada. Pide a un administrador que la active.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AuthenticatedApp</name>
    <message>
        <source>%1 registro(s) quedan guardados en este equipo y se enviarán cuando vuelvas a iniciar sesión.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Biometrics</name>
    <message>
        <source>Verifica tu identidad para continuar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrandApi</name>
    <message>
        <source>No se pudo cargar el logo del tenant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Este ID de acceso no está registrado en Brindle, verifícalo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckInController</name>
    <message>
        <source>Código QR no válido</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckInPage</name>
    <message>
        <source>En sitio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin check-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay puntos de control en este sitio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punto de control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHECK-IN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-in con QR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHECK-OUT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckInTexts</name>
    <message>
        <source>la cobertura de los puntos de registro de esta área de trabajo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verificando tu ubicación…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estás dentro de: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estás fuera de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-out registrado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-in registrado FUERA de la zona</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-in registrado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desde %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check-out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tu %1 de las %2 fue rechazado: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tu %1 de las %2 en %3 fue rechazado: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-out rechazado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check-in rechazado</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateCrewDialog</name>
    <message>
        <source>Crear cuadrilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre de la cuadrilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateUserDialog</name>
    <message>
        <source>Crear usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CrewRow</name>
    <message>
        <source>Asignar supervisores a %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asignar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DateRangePicker</name>
    <message>
        <source>Seleccionar rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 de %2 de %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inicio del rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fin del rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dentro del rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no disponible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elige el primer día</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mes anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mes siguiente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendario, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeliveryNotices</name>
    <message>
        <source>Abrir</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Duration</name>
    <message>
        <source>%1m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorView</name>
    <message>
        <source>Reintentar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Ocurrió un error inesperado. Intenta de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FaceRemote</name>
    <message>
        <source>Sin permiso</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilePickerDialog</name>
    <message>
        <source>No hay imágenes en esta carpeta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carpeta superior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carpetas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ya hay un archivo «%1» en esta carpeta. ¿Reemplazarlo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre del archivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formato</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reemplazar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guardar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryRows</name>
    <message>
        <source>Total %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hoy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ayer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Última semana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se muestran solo los %1 registros más recientes de este rango; los días que pueden tener más no muestran total.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>La respuesta del servidor es demasiado grande.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstallItemDialog</name>
    <message>
        <source>Instalar ítem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notas (opcional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instalar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Cerrar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Location</name>
    <message>
        <source>Activa el GPS para registrar asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permiso de ubicación denegado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permiso de ubicación bloqueado. Habilítalo en ajustes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockScreen</name>
    <message>
        <source>Desbloquear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hola, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desbloquea con tu biometría para continuar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usar contraseña</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>Iniciar sesión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contraseña</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostrar contraseña</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocultar contraseña</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessagePresenter</name>
    <message>
        <source>Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error copiado al portapapeles</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>Abrir</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageHeader</name>
    <message>
        <source>Atrás</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PoweredByFooter</name>
    <message>
        <source>Powered by Brindle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrHost</name>
    <message>
        <source>La sesión de QR Host terminó. Vuelve a activarla.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrHostPage</name>
    <message>
        <source>Detener</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Código QR de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se renueva en %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pide a los trabajadores escanear este código</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrHostRemote</name>
    <message>
        <source>Este servidor no ofrece el modo QR Host.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrHostSetup</name>
    <message>
        <source>Estás a %1m del punto. Acércate a menos de %2m</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrHostSetupPage</name>
    <message>
        <source>Modo QR Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sitio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elige un sitio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay puntos de control en este sitio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punto de control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elige un punto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validando ubicación...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activar QR Host</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrScanReader</name>
    <message>
        <source>No se pudo abrir la imagen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se encontró un código QR en la imagen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El portapapeles no tiene una imagen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se encontró un código QR en la imagen del portapapeles.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrScannerPage</name>
    <message>
        <source>Escanear QR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linterna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se encontró una cámara en este equipo. Puedes leer el código desde una imagen o desde el portapapeles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desde imagen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del portapapeles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apunta al código QR del supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elige una imagen con el código QR</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportBlockageDialog</name>
    <message>
        <source>Reportar bloqueo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motivo del bloqueo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reportar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecretServiceStore</name>
    <message>
        <source>Llavero del sistema: %1 falló (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Detalle: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El llavero del sistema no respondió a tiempo: puede estar bloqueado y esperando su contraseña. Desbloquéalo e inténtalo de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay un servicio de llaves del sistema (Secret Service) disponible. Brindle GO guarda la sesión sólo en el llavero del sistema: instala y arranca uno, por ejemplo &quot;sudo apt-get install gnome-keyring&quot; en una sesión de escritorio.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Usuario</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SiteListPage</name>
    <message>
        <source>Nuevo check-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay sitios asignados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sitios</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SitePlan</name>
    <message>
        <source>%1 km</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plano de %1 con tu posición</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plano de %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SitePlanView</name>
    <message>
        <source>Tu posición queda fuera del plano</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N ↑</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartupFailureWindow</name>
    <message>
        <source>Brindle GO no puede iniciar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StorageNotice</name>
    <message>
        <source>No se pudieron leer los datos locales. El archivo anterior quedó guardado en %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 No se pudo recuperar nada de él.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 registro de asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 registros de asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 cambio por enviar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cambios por enviar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Se recuperaron de él %2 y %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la carpeta de datos de la aplicación</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la carpeta de datos de la aplicación (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pueden guardar registros en este equipo: no se puede escribir en %1. Revisa los permisos de la carpeta y el espacio libre del disco, y vuelve a abrir la aplicación.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SupervisorDashboard</name>
    <message>
        <source>hace %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 activos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SupervisorDashboardPage</name>
    <message>
        <source>Supervisión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Atrás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modo QR Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar sesión</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En sitio ahora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar asistencia de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nadie activo en sitio ahora mismo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cerrar asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>¿Cerrar el check-in de %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message>
        <source>Enviando %1 de %2…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Este registro guardado no se puede leer y no se enviará.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 registro enviado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 registros enviados</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncBadge</name>
    <message>
        <source>Sincronizado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechazado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sincronizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pendiente</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamController</name>
    <message>
        <source>@%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supervisores: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin supervisores</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamPage</name>
    <message>
        <source>Equipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usuarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cuadrillas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay usuarios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay cuadrillas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crear usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crear cuadrilla</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamUseCases</name>
    <message>
        <source>El nombre admite hasta %1 caracteres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El usuario admite hasta %1 caracteres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El usuario sólo admite letras, números, punto, guion y guion bajo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El nombre de la cuadrilla admite hasta %1 caracteres</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeamUserRow</name>
    <message>
        <source>Supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activo: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TenantController</name>
    <message>
        <source>Sin conexión, el logo se cargará cuando tengas internet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo cargar el logo del tenant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa el ID de acceso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo guardar el ID de acceso: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TenantEntryPage</name>
    <message>
        <source>ID de acceso Brindle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. norbeck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TenantSettingsSheet</name>
    <message>
        <source>Configuración</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID de acceso (tenant)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. norbeck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guardar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimesheetExport</name>
    <message>
        <source>Sincronizado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechazado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pendiente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en curso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anulado, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fecha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sede</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Punto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duración</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Método</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asistencia – %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registro de asistencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay registros en este rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total del rango</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo guardar el archivo en %1. Elige otra carpeta.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Update</name>
    <message>
        <source>Conéctate a internet para actualizar de forma segura.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faltan %1 registro(s) por enviar. Revisa tu conexión e inténtalo de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo actualizar. Inténtalo de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Hay una nueva versión disponible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sincronizando tus datos antes de actualizar…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aplicando actualización…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reintentar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderDetailPage</name>
    <message>
        <source>Orden de servicio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orden no encontrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechazado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechazado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iniciar orden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ítems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reportar bloqueo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completar orden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instala todos los ítems para poder completar la orden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderItemRow</name>
    <message>
        <source>Instalado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instalar %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instalar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderListPage</name>
    <message>
        <source>Órdenes de servicio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No tienes órdenes asignadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechazado</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderOutbox</name>
    <message>
        <source>El servidor rechazó este cambio.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderStatus</name>
    <message>
        <source>Pendiente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En progreso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bloqueada</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrderUseCases</name>
    <message>
        <source>Instala todos los ítems antes de completar la orden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El motivo del bloqueo es obligatorio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Las notas admiten hasta %1 caracteres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El motivo del bloqueo admite hasta %1 caracteres</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkOrders</name>
    <message>
        <source>%1/%2 ítems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vence %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2 ítems instalados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cantidad: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El motivo es obligatorio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <source>Sin conexión a internet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error del servidor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sesión expirada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El llavero del sistema, donde se guarda la sesión, no responde. Lo que registres queda guardado en este equipo; si el aviso sigue, reinicia la aplicación para enviarlo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El llavero del sistema, donde se guarda la sesión, no responde. Intenta de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay espacio para guardar el registro en este equipo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se puede escribir en la carpeta de datos de la aplicación. Revisa sus permisos y el espacio libre del disco, y vuelve a abrir la aplicación.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Los datos guardados en este equipo están dañados. Cierra y vuelve a abrir la aplicación para repararlos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Otro programa está usando los datos de la aplicación. Intenta de nuevo en un momento.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudieron leer o guardar los datos en este equipo. Intenta de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo leer la respuesta del servidor. Intenta de nuevo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Este servidor no ofrece este servicio.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
