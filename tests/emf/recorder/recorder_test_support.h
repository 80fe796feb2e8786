#pragma once

#include "emf/format/metafile.h"
#include "emf/recorder/metafile_canvas.h"

#include <functional>

// Records a page of width × height pixels at pixelsPerInch with draw.
inline emf::TMetafile RecordPage(int width, int height, const std::function<void(QPainter&)>& draw,
                                 int pixelsPerInch = 96) {
    emf::TMetafile page;
    page.SetWidth(width);
    page.SetHeight(height);
    {
        emf::TMetafileCanvas canvas(page, pixelsPerInch);
        draw(canvas.Painter());
    }
    return page;
}
