<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>The translation file %1 can not be loaded</source>
        <translation>Le fichier de traduction %1 ne peut pas être chargé</translation>
    </message>
    <message>
        <source>Unable to deserialize signal argument of type &apos;%1&apos;. Could not emit signal &apos;%2&apos;</source>
        <translation>Impossible de désérialiser l&apos;argument de signal de type &apos;%1&apos;. Le signal &apos;%2&apos; n&apos;a pas pu être émis</translation>
    </message>
</context>
<context>
    <name>Korrin::SessionHelper</name>
    <message>
        <source>Connection refused</source>
        <translation>Connexion refusée</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
    <message>
        <source>Connection failed, DNS exception</source>
        <translation>Échec de la connexion, erreur DNS</translation>
    </message>
    <message>
        <source>Permission denied: %1</source>
        <translation>Permission refusée : %1</translation>
    </message>
    <message>
        <source>Cannot create session: %1</source>
        <translation>Impossible de créer la session : %1</translation>
    </message>
    <message>
        <source>Connection timeout</source>
        <translation>Délai de connexion dépassé</translation>
    </message>
    <message>
        <source>Unknown connection error: %1</source>
        <translation>Erreur de connexion inconnue : %1</translation>
    </message>
    <message>
        <source>Connection error: %1</source>
        <translation>Erreur de connexion : %1</translation>
    </message>
    <message>
        <source>Invalid server address: %1</source>
        <translation>Adresse de serveur invalide : %1</translation>
    </message>
</context>
<context>
    <name>Korrin::FileTransferClient</name>
    <message>
        <source>File %1 cannot be opened</source>
        <translation>Le fichier %1 ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>File %1 is empty</source>
        <translation>Le fichier %1 est vide</translation>
    </message>
    <message>
        <source>File %1 has been transfered to %2</source>
        <translation>Le fichier %1 a été transféré vers %2</translation>
    </message>
    <message>
        <source>Cannot upload file with empty path</source>
        <translation>Impossible d&apos;envoyer un fichier sans chemin</translation>
    </message>
    <message>
        <source>Read operation on file %1 failed</source>
        <translation>La lecture du fichier %1 a échoué</translation>
    </message>
    <message>
        <source>File %1 could not be uploaded</source>
        <translation>Le fichier %1 n&apos;a pas pu être envoyé</translation>
    </message>
    <message>
        <source>File %1 has been deleted on the server</source>
        <translation>Le fichier %1 a été supprimé sur le serveur</translation>
    </message>
    <message>
        <source>File %1 cannot be removed</source>
        <translation>Le fichier %1 ne peut pas être supprimé</translation>
    </message>
    <message>
        <source>File %1 could not be downloaded</source>
        <translation>Le fichier %1 n&apos;a pas pu être téléchargé</translation>
    </message>
    <message>
        <source>Write operation on file %1 failed</source>
        <translation>L&apos;écriture du fichier %1 a échoué</translation>
    </message>
    <message>
        <source>Download of file %1 was stopped</source>
        <translation>Le téléchargement du fichier %1 a été interrompu</translation>
    </message>
</context>
<context>
    <name>Korrin::AccessRightsHelper</name>
    <message>
        <source>Invalid access right identifier: %1</source>
        <translation>Identifiant de droit d&apos;accès invalide : %1</translation>
    </message>
    <message>
        <source>Could not build a valid target for object of type &apos;%1&apos;.</source>
        <translation>Impossible de construire une cible valide pour un objet de type &apos;%1&apos;.</translation>
    </message>
</context>
</TS>
