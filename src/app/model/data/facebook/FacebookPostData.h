#pragma once

#include <QString>
#include <memory>

namespace stage {
class BitmapData;
}

// The content of one Facebook post.
struct FacebookPostData {
    QString name;
    QString caption;
    QString description;
    QString message;
    std::shared_ptr<stage::BitmapData> image;
    QString link;
};
