/*
 * Keeps a camera pointer in an icon tile and returns it as the tile's data.
 */
#include "ui/pages/CameraGatewayIconPanel.h"

#include "model/CameraRecords.h"

TCameraGatewayIconPanel::TCameraGatewayIconPanel(TCameraJSONRecognized *camera, QWidget *parent)
    : TPanelIcon(parent), m_camera(camera)
{}

TIdObject *TCameraGatewayIconPanel::tileData() const
{
    return m_camera;
}
