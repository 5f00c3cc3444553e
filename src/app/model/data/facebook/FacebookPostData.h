#pragma once

#include "stage/display/Forward.h"

#include <QString>
#include <memory>

// The content of one Facebook post.
struct FacebookPostData {
    QString name;
    QString caption;
    QString description;
    QString message;
    std::shared_ptr<stage::BitmapData> image;
    QString link;
};
