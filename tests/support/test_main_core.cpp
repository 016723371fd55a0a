#include <QCoreApplication>
#include <QNetworkProxyFactory>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Tests talk to loopback only; no system proxy lookup (and no lookup thread).
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
