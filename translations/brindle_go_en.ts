<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es">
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
    <name>ErrorView</name>
    <message>
        <source>Reintentar</source>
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
</TS>
