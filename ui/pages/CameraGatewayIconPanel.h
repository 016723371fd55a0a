#pragma once

#include "ui/controls/TPanelIcon.h"

class TCameraJSONRecognized;

// The icon tile bound to a camera: every tile event carries the camera.
class TCameraGatewayIconPanel : public TPanelIcon
{
    Q_OBJECT
public:
    TCameraGatewayIconPanel(TCameraJSONRecognized *camera, QWidget *parent);
    TIdObject *tileData() const override;
    TCameraJSONRecognized *Camera() const { return m_camera; }

private:
    TCameraJSONRecognized *m_camera;
};
