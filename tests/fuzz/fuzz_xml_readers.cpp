// fuzz-links: kivo_model
// Feeds arbitrary text to the configuration XML readers and the dimmer catalogue reader:
// each input must either read or raise the reader's own error.
#include "model/DimmerCatalogue.h"
#include "model/ProcessamentoDoXML.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    TBancoDados db;
    TCentral *central = db.addCentral();
    TDispositivos *device = db.addDevice(central);
    Tcenas *scene = db.addScene(central);
    try {
        getXmlCentral(db.lcentrais, db, text);
    } catch (const XmlReadError &) {
    }
    try {
        getXmlSegurancas(central->lcameras, central, db, text);
    } catch (const XmlReadError &) {
    }
    try {
        getXmlCargas(device->lcargas, device, db, text);
    } catch (const XmlReadError &) {
    }
    try {
        getXmlCenasCargasBlocos(scene->lcenascargasblocos, scene, db, text);
    } catch (const XmlReadError &) {
    }
    try {
        getXmlUsuariosUpdate(db.lusuarios, db, text);
    } catch (const XmlReadError &) {
    }
    try {
        getXmlParametros(text);
    } catch (const XmlReadError &) {
    }
    try {
        fillDimmerSelections(readDimmerCatalogue(bytes), {});
    } catch (const XmlReadError &) {
    }
    // Lookups over whatever was read.
    db.lgeradores.getGeradorByTipoAndVersao(0, 0);
    central->lcameras.getQtdCameraByMac(QString());
    return 0;
}
