#pragma once

#include <memory>

class MpvCore;
class QQuickItem;
struct SurfaceLink;

// The render side of a video view: an item that draws one mpv handle's
// frames. The view attaches its callbacks to link() and hands over the
// handle; null detaches the surface from any handle.
class VideoSurface
{
public:
    virtual ~VideoSurface() = default;

    virtual QQuickItem *item() = 0;
    virtual std::shared_ptr<SurfaceLink> link() const = 0;
    virtual void setCore(std::shared_ptr<MpvCore> core) = 0;
};
