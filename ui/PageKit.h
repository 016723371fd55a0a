#pragma once

#include "model/DimmerCatalogue.h"
#include "pages/PageServices.h"
#include "ui/pages/IrCatalogueSource.h"

#include <vector>

class BrandLook;
class CentralDownload;
class LanSide;
class LanCameraLink;
class LocalBackup;
class MadePages;
class PageHost;
class ServiceCentralsCloud;
class Session;
class SoapClient;
class StatusLine;
struct PictureLists;
struct RunState;

// What the pages of the main window are made with: everything the assembled program owns
// and a page may take. Each row of the table of pages takes what its page needs.
struct PageKit
{
    // The window as the pages may see it, and its status texts.
    PageHost &host;
    StatusLine &status;
    // The pages made before, for an area that makes several pages.
    MadePages &made;
    RunState &state;
    Session &session;
    PageServices services;
    SoapClient &account;
    CentralDownload &downloads;
    ServiceCentralsCloud &centralsCloud;
    LocalBackup &backup;
    LanCameraLink &cameraLink;
    LanSide &lan;
    IrCatalogueSource irCatalogue;
    const std::vector<DimmerCatalogueRow> &dimmers;
    PictureLists &pictures;
    // The brand look each page dresses its own controls in.
    const BrandLook &look;
};
